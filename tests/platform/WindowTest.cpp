/*
 * Tests TestWindow, whose messages are delivered only when the test calls pump or pumpUntil on its
 * own thread. This makes order, thread and timing checkable without an event loop. It covers
 * posted order, payload lifetime, a cross-thread send served by pumping, a send freed by a stop
 * token, and timers fired by hand.
 */
#include "platform/TestWindow.h"

#include "common/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(TestWindow, PostedMessagesKeepTheirOrder)
{
    TestWindow window;
    std::vector<std::uint32_t> seen;
    window.setHandler([&](const Message& m) { seen.push_back(m.id); return 0; });
    for (std::uint32_t id = 1; id <= 5; ++id)
        window.post(id);
    // pump returns how many messages it delivered, here all five posted ones.
    EXPECT_EQ(window.pump(), 5u);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST(TestWindow, PayloadLivesUntilTheHandlerReturns)
{
    TestWindow window;
    auto payload = std::make_shared<int>(42);
    std::weak_ptr<int> watch = payload;
    int seen = 0;
    window.setHandler([&](const Message& m) {
        seen = *reinterpret_cast<const int*>(m.lParam);
        return 0;
    });
    // The Message holds a shared_ptr to the payload next to the raw lParam, which keeps the int
    // alive after the caller's reset until the handler has run.
    window.post(Message{7, 0, reinterpret_cast<LParam>(payload.get()), payload});
    payload.reset();
    EXPECT_FALSE(watch.expired());
    window.pump();
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(watch.expired());
}

TEST(TestWindow, SendFromAnotherThreadRunsOnTheWindowThread)
{
    TestWindow window;
    const auto windowThread = std::this_thread::get_id();
    std::thread::id handledOn;
    window.setHandler([&](const Message& m) {
        handledOn = std::this_thread::get_id();
        return static_cast<LResult>(m.wParam * 2);
    });
    LResult result = 0;
    std::thread sender([&] { result = window.send(1, 21); });
    // The send blocks until this thread pumps; pumpUntil delivers it and returns once result is
    // set, and fails after five seconds.
    ASSERT_TRUE(window.pumpUntil([&] { return result != 0; }, std::chrono::seconds(5)));
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handledOn, windowThread);
}

TEST(TestWindow, BlockedSendReturnsWhenStopIsRequested)
{
    TestWindow window;
    std::stop_source stop;
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        window.send(Message{1, 0, 0, {}}, stop.get_token());
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Twenty milliseconds without pumping show that the send is really blocked.
    EXPECT_FALSE(returned);
    stop.request_stop();
    sender.join();
    EXPECT_TRUE(returned);
}

TEST(TestWindow, TimersFireOnlyWhileActive)
{
    TestWindow window;
    int ticks = 0;
    window.setHandler([&](const Message& m) {
        if (m.id == vordel::msg::WM_TIMER && m.wParam == 20020)
            ++ticks;
        return 0;
    });
    // fireTimer returns false and delivers nothing for an id with no active timer, so only the
    // single fire between start and kill adds a tick.
    EXPECT_FALSE(window.fireTimer(20020));
    window.startTimer(20020, 500);
    EXPECT_EQ(window.timerPeriod(20020), 500u);
    EXPECT_TRUE(window.fireTimer(20020));
    window.killTimer(20020);
    EXPECT_FALSE(window.fireTimer(20020));
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace platform
