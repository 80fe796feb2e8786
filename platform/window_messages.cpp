/*
 * Carries numbered messages between objects as Qt events, either queued or delivered at once.
 */
#include "platform/window_messages.h"

#include <QCoreApplication>

namespace platform {

MessageEvent::MessageEvent(unsigned msg, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam) {}

QEvent::Type MessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostMessage(QObject* receiver, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (receiver == nullptr)
        return false;
    // Qt takes ownership of a posted event and deletes it after delivery, so a Result set by the
    // receiver is lost.
    QCoreApplication::postEvent(receiver, new MessageEvent(msg, wParam, lParam));
    return true;
}

LRESULT SendMessage(QObject* receiver, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (receiver == nullptr)
        return 0;
    // sendEvent does not take ownership, so the event can live on the stack.
    MessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result;
}

} // namespace platform
