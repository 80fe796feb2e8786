#pragma once

#include <QString>

namespace preview {

// The first status text of every preview window: the maker's site. Branding
// belongs to the application, which sets it once at start.
void SetPreviewSiteText(const QString& text);
const QString& PreviewSiteText();

} // namespace preview
