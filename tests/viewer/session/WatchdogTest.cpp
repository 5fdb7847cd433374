// The silence watchdog on a clock the test moves: silence is measured from
// the moment of the last packet, whatever the ticker's period, and the real
// ticker is coarse and named.
#include "platform/ThreadName.h"
#include "viewer/session/ThreadWatchdogTicker.h"
#include "viewer/session/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace viewer {
namespace {

// A watchdog on a hand-moved clock, ticked every `periodMs` of that clock.
struct ClockedWatchdog {
    explicit ClockedWatchdog(std::uint32_t period) : periodMs(period) {}

    // Moves the clock 1 ms at a time, ticking at every multiple of the period.
    void advance(std::uint32_t milliseconds)
    {
        for (std::uint32_t i = 0; i < milliseconds; ++i) {
            ++nowMs;
            if ((nowMs - startMs) % periodMs == 0)
                dog.tick(periodMs);
        }
    }

    std::uint32_t periodMs;
    std::uint64_t startMs = 5000;
    std::uint64_t nowMs = startMs;
    std::vector<std::uint64_t> expiries;  // clock readings at each expiry
    std::function<void()> onClockRead;    // runs inside the next clock reading, once
    Watchdog dog{[this] { expiries.push_back(nowMs); },
                 [this] {
                     if (auto hook = std::exchange(onClockRead, nullptr))
                         hook();
                     return nowMs;
                 }};
};

TEST(Watchdog, SilenceCountsFromThePacketNotFromTheTickBeforeIt)
{
    struct Case {
        std::uint32_t periodMs;
        std::uint32_t packetAfterTickMs;  // where the packet falls between two ticks
    };
    // Periods that do not divide 20000 are where counting whole ticks since
    // the packet's tick would end the session early.
    const Case cases[] = {{1, 0}, {100, 1}, {100, 99}, {300, 10}, {300, 250}, {7000, 6999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.periodMs << ", packet " << c.packetAfterTickMs);
        ClockedWatchdog w(c.periodMs);
        w.dog.setArmed(true);
        w.advance(c.periodMs + c.packetAfterTickMs);
        const std::uint64_t packetMs = w.nowMs;
        w.dog.packetReceived();
        w.advance(5);
        EXPECT_EQ(w.dog.silenceMs(), 5u);  // read on the clock, between ticks
        w.advance(Watchdog::kSilenceLimitMs + 2 * c.periodMs);
        ASSERT_FALSE(w.expiries.empty());
        // The first tick at which more than 20000 ms had passed since the packet.
        std::uint64_t due = w.startMs + c.periodMs * ((packetMs + Watchdog::kSilenceLimitMs + 1 - w.startMs
                                                       + c.periodMs - 1) / c.periodMs);
        EXPECT_EQ(w.expiries.front(), due);
        EXPECT_GT(w.expiries.front() - packetMs, Watchdog::kSilenceLimitMs);
        EXPECT_EQ(w.expiries.size(), 1u);
    }
}

TEST(Watchdog, ExpiresOncePerSilenceAndOnlyWhileArmed)
{
    ClockedWatchdog w(100);
    w.advance(50000);  // not armed: no silence, the counter runs
    EXPECT_EQ(w.dog.silenceMs(), 0u);
    EXPECT_EQ(w.dog.milliseconds(), 50000u);
    EXPECT_TRUE(w.expiries.empty());

    w.dog.setArmed(true);  // silence starts now, not at the last packet before
    EXPECT_EQ(w.dog.silenceMs(), 0u);
    w.advance(20000);
    EXPECT_TRUE(w.expiries.empty());
    w.advance(100);
    ASSERT_EQ(w.expiries.size(), 1u);
    EXPECT_EQ(w.dog.silenceMs(), 0u);  // the measure starts again
    w.advance(20000);
    EXPECT_EQ(w.expiries.size(), 1u);
    w.advance(100);
    EXPECT_EQ(w.expiries.size(), 2u);

    w.dog.setArmed(false);
    w.advance(60000);
    EXPECT_EQ(w.expiries.size(), 2u);
    EXPECT_EQ(w.dog.silenceMs(), 0u);

    w.dog.reset();
    EXPECT_EQ(w.dog.milliseconds(), 0u);
}

TEST(Watchdog, PacketStampedWhileTheTickerChecksWins)
{
    ClockedWatchdog w(100);
    w.dog.setArmed(true);
    w.advance(20000);
    // The window thread stamps a packet while the ticker is reading the clock.
    w.onClockRead = [&] { w.dog.packetReceived(); };
    w.advance(100);
    EXPECT_TRUE(w.expiries.empty());
    EXPECT_EQ(w.dog.silenceMs(), 0u);
    w.advance(20000);
    EXPECT_TRUE(w.expiries.empty());
    w.advance(100);
    EXPECT_EQ(w.expiries.size(), 1u);
}

TEST(ThreadWatchdogTicker, TicksNoOftenerThanItsPeriodOnANamedThread)
{
    constexpr auto kPeriod = std::chrono::milliseconds(20);
    ThreadWatchdogTicker ticker(kPeriod);
    std::mutex mutex;
    std::condition_variable ticked;
    std::vector<std::uint32_t> elapsed;  // guarded by mutex
    std::string threadName;              // guarded by mutex
    const std::uint64_t startMs = ticker.nowMs();
    ticker.start([&](std::uint32_t ms) {
        std::lock_guard lock(mutex);
        elapsed.push_back(ms);
        threadName = platform::currentThreadName();
        ticked.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(ticked.wait_for(lock, std::chrono::seconds(10), [&] { return elapsed.size() >= 5; }));
    }
    ticker.stop();
    const std::uint64_t stoppedMs = ticker.nowMs();
    std::lock_guard lock(mutex);
    EXPECT_EQ(threadName, "watchdog");
    for (std::uint32_t ms : elapsed)
        EXPECT_GE(ms, static_cast<std::uint32_t>(kPeriod.count()));
    std::uint64_t total = 0;
    for (std::uint32_t ms : elapsed)
        total += ms;
    EXPECT_LE(total, stoppedMs - startMs);  // whole milliseconds of the same clock, none invented
}

} // namespace
} // namespace viewer
