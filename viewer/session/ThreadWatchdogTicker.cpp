/*
 * Runs the tick callback on its own jthread, waking at deadlines taken from `next` or the fixed
 * period and passing the measured elapsed milliseconds. stop() requests a stop and joins, and
 * start() first stops any earlier thread.
 */
#include "viewer/session/ThreadWatchdogTicker.h"

#include "platform/ThreadName.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace viewer {

void ThreadWatchdogTicker::start(Tick tick, NextTick next)
{
    stop();
    const std::chrono::milliseconds period = std::clamp(m_period, std::chrono::milliseconds(1), kLongestWait);
    m_thread = std::jthread([tick = std::move(tick), next = std::move(next), period](std::stop_token stop) {
        platform::setCurrentThreadName("watchdog");
        using Clock = std::chrono::steady_clock;
        auto wait = [&] {
            if (!next)
                return period;
            return std::chrono::milliseconds(std::clamp<std::int64_t>(next(), 1, kLongestWait.count()));
        };
        std::mutex mutex;
        std::condition_variable_any wake;
        auto counted = Clock::now();
        auto deadline = counted + wait();
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            // The predicate is always false, so this returns false both on timeout and on a stop
            // request; the explicit stop check is what ends the loop.
            if (wake.wait_until(lock, stop, deadline, [] { return false; }) || stop.stop_requested())
                break;
            const auto now = Clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - counted);
            if (elapsed.count() > 0) {
                // Only whole milliseconds are counted, and the fraction stays uncounted: woken
                // 100.7 ms after `counted`, tick gets 100 and the 0.7 ms joins the next interval.
                counted += elapsed;
                tick(static_cast<std::uint32_t>(elapsed.count()));
            }
            deadline = counted + wait();
        }
    });
}

void ThreadWatchdogTicker::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

std::uint64_t ThreadWatchdogTicker::nowMs() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace viewer
