// The silence watchdog on a clock the test moves: silence is measured from
// the moment of the last packet, whatever the ticker's period; the watchdog
// says when its next check is due, and the real ticker follows that, on a
// named thread.
#include "platform/ThreadName.h"
#include "viewer/session/ThreadWatchdogTicker.h"
#include "viewer/session/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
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

    // Moves the clock 1 ms at a time, ticking whenever the watchdog said its
    // next check would be due (at least every 5 s, as the real ticker).
    void advanceAsDue(std::uint32_t milliseconds)
    {
        for (std::uint32_t i = 0; i < milliseconds; ++i) {
            ++nowMs;
            if (nowMs < dueMs)
                continue;
            dog.tick(static_cast<std::uint32_t>(nowMs - tickedMs));
            ++ticks;
            tickedMs = nowMs;
            dueMs = nowMs + std::clamp<std::uint32_t>(dog.msUntilDue(), 1, 5000);
        }
    }

    std::uint32_t periodMs;
    std::uint64_t startMs = 5000;
    std::uint64_t nowMs = startMs;
    std::uint64_t tickedMs = startMs;
    std::uint64_t dueMs = startMs + 1;
    int ticks = 0;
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

TEST(Watchdog, TicksWhenDueCatchSilenceToTheMillisecond)
{
    ClockedWatchdog w(1);
    EXPECT_EQ(w.dog.msUntilDue(), std::numeric_limits<std::uint32_t>::max());  // not armed: nothing due
    w.dog.setArmed(true);
    EXPECT_EQ(w.dog.msUntilDue(), Watchdog::kSilenceLimitMs + 1);
    // A packet every 700 ms for 30 s: checks come every few seconds, never a silence.
    for (int i = 0; i < 43; ++i) {
        w.advanceAsDue(700);
        w.dog.packetReceived();
    }
    EXPECT_TRUE(w.expiries.empty());
    EXPECT_LE(w.ticks, 7);
    const std::uint64_t lastPacketMs = w.nowMs;
    w.advanceAsDue(12345);
    EXPECT_EQ(w.dog.msUntilDue(), Watchdog::kSilenceLimitMs + 1 - 12345);
    w.advanceAsDue(10000);
    ASSERT_FALSE(w.expiries.empty());
    EXPECT_EQ(w.expiries.front(), lastPacketMs + Watchdog::kSilenceLimitMs + 1);
    EXPECT_EQ(w.expiries.size(), 1u);
}

TEST(Watchdog, MillisecondCounterRunsOnTheClockBetweenTicks)
{
    ClockedWatchdog w(1000);
    w.dog.setArmed(true);
    w.advance(2000);
    EXPECT_EQ(w.dog.milliseconds(), 2000u);
    w.advance(250);  // no tick yet: the clock carries the count
    EXPECT_EQ(w.dog.milliseconds(), 2250u);
    w.advance(750);  // the tick adds what the clock already showed, once
    EXPECT_EQ(w.dog.milliseconds(), 3000u);
    w.dog.setArmed(false);  // logged out: the ticker stops, so does the count
    w.nowMs += 5000;
    EXPECT_EQ(w.dog.milliseconds(), 3000u);
    w.dog.reset();
    w.dog.setArmed(true);
    w.nowMs += 40;
    EXPECT_EQ(w.dog.milliseconds(), 40u);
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

// A tick never comes sooner than its period or than the time asked for (a
// ticker that ignored either would report less), and the elapsed times add
// up to no more than the clock moved.
TEST(ThreadWatchdogTicker, TicksNoSoonerThanAskedOnANamedThread)
{
    constexpr auto kPeriod = std::chrono::milliseconds(20);
    const struct {
        bool ask;
        std::uint32_t atLeastMs;
    } cases[] = {{false, 20}, {true, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ask ? "asking for 60 ms" : "at its period");
        ThreadWatchdogTicker ticker(kPeriod);
        std::mutex mutex;
        std::condition_variable ticked;
        std::vector<std::uint32_t> elapsed;  // guarded by mutex
        std::string threadName;              // guarded by mutex
        const std::uint64_t startMs = ticker.nowMs();
        WatchdogTicker::NextTick next;
        if (c.ask)
            next = [] { return 60u; };
        ticker.start(
            [&](std::uint32_t ms) {
                std::lock_guard lock(mutex);
                elapsed.push_back(ms);
                threadName = platform::currentThreadName();
                ticked.notify_all();
            },
            next);
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(ticked.wait_for(lock, std::chrono::seconds(10), [&] { return elapsed.size() >= 4; }));
        }
        ticker.stop();
        const std::uint64_t stoppedMs = ticker.nowMs();
        std::lock_guard lock(mutex);
        EXPECT_EQ(threadName, "watchdog");
        std::uint64_t total = 0;
        for (std::uint32_t ms : elapsed) {
            EXPECT_GE(ms, c.atLeastMs);
            total += ms;
        }
        EXPECT_LE(total, stoppedMs - startMs);  // whole milliseconds of the same clock, none invented
    }
}

} // namespace
} // namespace viewer
