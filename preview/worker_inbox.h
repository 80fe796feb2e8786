#pragma once

#include "platform/pool_handoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>

namespace preview {

// Where workers leave calls for the thread this object lives on, which runs
// them in its event loop. A call is posted as an event and, run or not, ends
// on that thread: the worker lets go of it as it posts, so all that the call
// holds is made on the worker and used and freed on this thread, ordered
// through Qt's event queue (told to the thread sanitizer as a hand-over).
// Deleting the inbox drops the calls not yet run.
class WorkerInbox : public QObject {
public:
    // Posts `call` (any thread).
    static void Post(WorkerInbox& inbox, std::function<void()> call) {
        auto* event = new Call(std::move(call));
        platform::HandOverToPool();
        QCoreApplication::postEvent(&inbox, event);
    }

protected:
    bool event(QEvent* event) override {
        // Before the event is read: a call's was made on its worker.
        platform::TakeOverFromPool();
        if (event->type() != CallType())
            return QObject::event(event);
        static_cast<Call*>(event)->run();
        return true;
    }

private:
    static QEvent::Type CallType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    struct Call : QEvent {
        explicit Call(std::function<void()> call) : QEvent(CallType()), run(std::move(call)) {}
        // Also for a call dropped unrun.
        ~Call() override { platform::TakeOverFromPool(); }
        std::function<void()> run;
    };
};

} // namespace preview
