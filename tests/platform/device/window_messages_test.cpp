/*
 * Checks the window messages carried over Qt events, and two application-wide settings. A posted
 * message waits in the queue until ProcessPendingMessages runs, while a sent one is handled inside
 * the call and brings back a result. The Receiver stores what reaches it and answers with twice
 * the WParam, so a test can tell a handler's answer from a default.
 */
#include "platform/app_services.h"
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace platform;

namespace {
class Receiver : public QObject {
public:
    std::vector<std::tuple<unsigned, WPARAM, LPARAM>> received;

protected:
    bool event(QEvent* event) override {
        // The type is compared before the cast, because other Qt events pass through here too and
        // are not MessageEvent objects.
        if (event->type() != MessageEvent::EventType())
            return QObject::event(event);
        auto* message = static_cast<MessageEvent*>(event);
        received.emplace_back(message->Msg, message->WParam, message->LParam);
        message->Result = static_cast<LRESULT>(message->WParam) * 2;
        return true;
    }
};

TEST(WindowMessages, PostedMessagesArriveLaterInOrder) {
    Receiver receiver;
    // The higher message number is posted first, so arrival in the order of posting cannot be
    // confused with sorting by number. The -7 shows that LParam keeps its sign.
    EXPECT_TRUE(PostMessage(&receiver, WM_USER + 1, 3, 0));
    EXPECT_TRUE(PostMessage(&receiver, WM_USER, 40, -7));
    EXPECT_TRUE(receiver.received.empty());
    ProcessPendingMessages();
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0], std::make_tuple(WM_USER + 1, WPARAM{3}, LPARAM{0}));
    EXPECT_EQ(receiver.received[1], std::make_tuple(WM_USER, WPARAM{40}, LPARAM{-7}));
}

TEST(WindowMessages, SentMessageIsHandledBeforeReturning) {
    Receiver receiver;
    // The 42 is the receiver's answer, 21 * 2, handed back through the event's Result.
    EXPECT_EQ(SendMessage(&receiver, WM_USER + 4, 21, 5), 42);
    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(std::get<2>(receiver.received[0]), 5);
}

TEST(WindowMessages, NoReceiverDoesNothing) {
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 1, 1));
    EXPECT_EQ(SendMessage(nullptr, WM_USER, 1, 1), 0);
}

TEST(WindowMessages, MessagePostedToAReceiverThatIsGoneIsDropped) {
    // Created on the heap so that it can be destroyed while its message is still queued; Qt
    // removes the events posted to an object when that object is destroyed.
    auto* receiver = new Receiver;
    PostMessage(receiver, WM_USER, 1, 0);
    delete receiver;
    ProcessPendingMessages(); // must not reach the deleted receiver
}

TEST(AppServices, ScreenPixelsPerInchOverrideAndDefault) {
    SetScreenPixelsPerInch(120);
    EXPECT_EQ(ScreenPixelsPerInch(), 120);
    // Zero removes the override, and the value then comes from the default, of which only the sign
    // can be checked.
    SetScreenPixelsPerInch(0);
    EXPECT_GT(ScreenPixelsPerInch(), 0);
    SetScreenPixelsPerInch(96);
    EXPECT_EQ(ScreenPixelsPerInch(), 96);
}

TEST(AppServices, ApplicationTitleIsKeptAsSet) {
    SetApplicationTitle(QStringLiteral("Corvanta - Visualizador de Relatórios"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Corvanta - Visualizador de Relatórios"));
}
} // namespace
