#include "preview/viewer_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace preview {

void InstallViewerTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/i18n/corvanta_pt_BR.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace preview
