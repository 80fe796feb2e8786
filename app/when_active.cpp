/*
 * Runs an action once, from the event loop, when a window becomes active or a time limit passes. A
 * window already active needs only a zero timer; otherwise a helper object owned by the window
 * waits, and both of its triggers end in Run.
 */
#include "app/when_active.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {
constexpr int MaxWaitMs = 3000;

// Lives on the window until the action has run once.
class ActivationWait : public QObject {
public:
    ActivationWait(QWidget* window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action)) {
        window->installEventFilter(this);
        QTimer::singleShot(MaxWaitMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

private:
    void Run() {
        // The time limit and an activation can both get here, so an empty action means it has
        // already run.
        if (!m_action)
            return;
        // The action is moved to a local first, so it outlives this object if it destroys the
        // window.
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QWidget* m_window;
    std::function<void()> m_action;
};
} // namespace

void RunWhenActive(QWidget* window, std::function<void()> action) {
    if (window->isActiveWindow()) {
        QTimer::singleShot(0, window, std::move(action));
        return;
    }
    new ActivationWait(window, std::move(action));
}

} // namespace app
