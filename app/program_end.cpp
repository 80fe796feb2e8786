#include "app/program_end.h"

#include "app/application.h"
#include "preview/standard_preview.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace preview;
using namespace printer;
using namespace platform;

namespace app {

namespace {
// Watches the main window's close requests. The close is done (or refused)
// only after the event has been handled, so the check waits for the loop.
class TMainWindowWatch : public QObject {
public:
    explicit TMainWindowWatch(QWidget& window) : QObject(&window), m_window(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Close) {
            QTimer::singleShot(
                0, this,
                [this] {
                    if (m_window && !m_window->isVisible())
                        Application::Terminate();
                });
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};
} // namespace

void EndProgramWithMainWindow(QWidget& mainWindow) {
    new TMainWindowWatch(mainWindow);
}

void DestroyPreviewWindows() {
    QList<QPointer<QWidget>> previews;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<TQRStandardPreview*>(window) != nullptr)
            previews.append(window);
    // Guarded: a preview may take another one with it.
    for (const QPointer<QWidget>& preview : previews)
        delete preview.data();
}

} // namespace app
