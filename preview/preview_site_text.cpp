/*
 * Holds one program-wide text in a function-local static, which stays empty until set.
 */
#include "preview/preview_site_text.h"

namespace preview {

namespace {

QString& SiteText() {
    static QString text;
    return text;
}

} // namespace

void SetPreviewSiteText(const QString& text) {
    SiteText() = text;
}

const QString& PreviewSiteText() {
    return SiteText();
}

} // namespace preview
