#include "preview/viewer_translations.h"

#include "platform/message_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace preview {

namespace {
std::string TranslateMessage(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}
} // namespace

void InstallViewerTranslations() {
    // Qt's own texts (the file dialog's buttons and labels), where the
    // system has them (Debian's qt6-translations-l10n); the viewer's
    // catalogues, installed after, come first.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The preview's catalogue and those of the windows built on it.
    const QDir catalogues(QStringLiteral(":/i18n"));
    for (const QString& name : catalogues.entryList({QStringLiteral("*_pt_BR.qm")}, QDir::Files)) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(catalogues.filePath(name)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // The layers without Qt speak through the same catalogues.
    platform::SetMessageTranslator(&TranslateMessage);
}

} // namespace preview
