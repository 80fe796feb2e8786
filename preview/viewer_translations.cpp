#include "preview/viewer_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace preview {

void InstallViewerTranslations() {
    // The preview's catalogue and those of the windows built on it.
    const QDir catalogues(QStringLiteral(":/i18n"));
    for (const QString& name : catalogues.entryList({QStringLiteral("*_pt_BR.qm")}, QDir::Files)) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogues.filePath(name)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace preview
