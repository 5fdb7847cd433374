/*
 * Reads milliseconds from std::chrono::steady_clock and sleeps on a local condition variable that
 * only the stop token can wake early.
 */
#include "viewer/media/SteadyMediaClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace viewer {

std::uint64_t SteadyMediaClock::nowMs() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SteadyMediaClock::sleepMs(std::uint32_t ms, std::stop_token stop)
{
    if (ms == 0)
        return;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so the wait ends at the timeout or when stop is requested.
    wake.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
}

} // namespace viewer
