#pragma once

#include <QEvent>
#include <QPointer>

#include <cstdint>

namespace platform {

// Windows-style notifications between objects on the GUI thread: a message
// number with two parameters, posted (queued, handled later by the event loop)
// or sent (handled before the sender goes on). Receivers handle them in
// QObject::event (or customEvent) by checking for MessageEvent::EventType().

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr unsigned WM_USER = 1024;

class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned msg, WPARAM wParam, LPARAM lParam);

    static QEvent::Type EventType();

    unsigned Msg;
    WPARAM WParam;
    LPARAM LParam;
    // Set by the receiver; SendMessage returns it.
    LRESULT Result = 0;
};

// Queues the message for the receiver; false when there is no receiver.
bool PostMessage(QObject* receiver, unsigned msg, WPARAM wParam, LPARAM lParam);
// Delivers the message at once and returns the receiver's result; 0 when there
// is no receiver.
LRESULT SendMessage(QObject* receiver, unsigned msg, WPARAM wParam, LPARAM lParam);

} // namespace platform
