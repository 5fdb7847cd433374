#include "platform/AutoResetEvent.h"
#include "platform/TestWindow.h"
#include "platform/Worker.h"

#include <gtest/gtest.h>

#include <atomic>

namespace platform {
namespace {

TEST(AutoResetEvent, OneSetReleasesOneWait)
{
    AutoResetEvent event("Test Event");
    event.set();
    EXPECT_TRUE(event.wait(std::chrono::milliseconds(0)));
    EXPECT_FALSE(event.wait(std::chrono::milliseconds(1)));
}

TEST(Worker, EachWorkSignalRunsTheWorkFunction)
{
    Worker worker("Decompress Close Event", "Decompress Work Event");
    std::atomic<int> calls{0};
    AutoResetEvent handled;
    ASSERT_TRUE(worker.start([&](std::stop_token) {
        ++calls;
        handled.set();
    }));
    EXPECT_FALSE(worker.start([](std::stop_token) {}));
    for (int i = 0; i < 3; ++i) {
        worker.signalWork();
        ASSERT_TRUE(handled.wait(std::chrono::seconds(5)));
    }
    worker.stop();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(worker.running());
}

// A worker blocked in a send to its owner's window must not deadlock the
// owner, which stops the worker from that very window thread.
TEST(Worker, StopWhileBlockedInSendToTheStoppingThread)
{
    TestWindow window;
    Worker worker("Display Close Event", "Display Work Event");
    std::atomic<bool> sending{false};
    worker.start([&](std::stop_token stop) {
        sending = true;
        window.send(Message{1, 0, 0, {}}, stop);
    });
    worker.signalWork();
    while (!sending)
        std::this_thread::yield();
    worker.stop();  // the window thread never pumps: only the stop token frees the sender
    EXPECT_FALSE(worker.running());
}

TEST(Worker, RestartsAfterStop)
{
    Worker worker("AudioIn Close Event", "AudioIn Work Event");
    AutoResetEvent handled;
    worker.start([&](std::stop_token) { handled.set(); });
    worker.stop();
    ASSERT_TRUE(worker.start([&](std::stop_token) { handled.set(); }));
    worker.signalWork();
    EXPECT_TRUE(handled.wait(std::chrono::seconds(5)));
}

} // namespace
} // namespace platform
