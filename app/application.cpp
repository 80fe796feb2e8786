/*
 * Sets up the viewer's application object and gives its errors one way out: an exception that
 * reaches the event dispatch goes to the handler set in the constructor, which shows
 * ErrorBoxText's wording under the application title.
 */
#include "app/application.h"

#include "platform/app_services.h"
#include "preview/viewer_translations.h"

#include <QFont>
#include <QMessageBox>

#include <exception>

using namespace platform;

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    SetApplicationTitle(Title());
    SetExceptionHandler(&Application::ShowException);
    setApplicationName(QStringLiteral("corvanta-viewer"));
    preview::InstallViewerTranslations();
    // The windows are laid out for "MS Sans Serif"; Liberation Sans has the
    // closest metrics of the fonts we can count on.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QString Application::Title() {
    return QStringLiteral("Corvanta - Visualizador de Relatórios");
}

void Application::Terminate() {
    // exit() tells the event loop to leave and returns at once, so the caller's remaining code
    // still runs.
    QCoreApplication::exit(0);
}

QString ErrorBoxText(const QString& message) {
    // Compared by character code, with the full stop at 46: "Disk full" gains one, "Failed!" (33)
    // stays as it is.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void Application::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
    }
    // The handler was cut short, so the event is reported as not handled.
    return false;
}

} // namespace app
