#pragma once

#include "app/application.h"
#include "platform/app_services.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `trigger`, which opens a modal window and returns when it closes, and
// calls `inspect` with that window while it is open. Whatever `inspect` leaves
// open is closed afterwards, so a failed check cannot hang the test. Returns
// whether a modal window appeared.
inline bool WithModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& inspect) {
    QWidget* before = QApplication::activeModalWidget();
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || modal == before || !modal->isVisible())
            return;
        seen = true;
        poll.stop();
        QPointer<QWidget> guard(modal);
        inspect(modal);
        if (guard && guard->isVisible())
            guard->close();
    });
    poll.start();
    trigger();
    return seen;
}

// Whether an event loop started now would run: false once the application has
// been told to terminate, until ResetMessageLoop.
inline bool MessageLoopRuns() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 1;
}

// Clears a terminate request by running the application's loop once.
inline void ResetMessageLoop() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

// A Qt Test main over the viewer's application object, its screen pinned to
// 96 pixels per inch.
#define QRV_APP_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char** argv) {                                                                        \
        Application application(argc, argv);                                                                 \
        SetScreenPixelsPerInch(96);                                                                          \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
