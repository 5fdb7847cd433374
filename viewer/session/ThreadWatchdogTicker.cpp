#include "viewer/session/ThreadWatchdogTicker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace viewer {

void ThreadWatchdogTicker::start(Tick tick)
{
    stop();
    m_thread = std::jthread([tick = std::move(tick)](std::stop_token stop) {
        using Clock = std::chrono::steady_clock;
        std::mutex mutex;
        std::condition_variable_any wake;
        auto counted = Clock::now();
        auto deadline = counted + std::chrono::milliseconds(1);
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            if (wake.wait_until(lock, stop, deadline, [] { return false; }) || stop.stop_requested())
                break;
            const auto now = Clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - counted);
            if (elapsed.count() > 0) {
                counted += elapsed;
                tick(static_cast<std::uint32_t>(elapsed.count()));
            }
            deadline = counted + std::chrono::milliseconds(1);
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

} // namespace viewer
