#pragma once

#include "remotesetup/window/PollClock.h"

#include <condition_variable>
#include <mutex>

namespace vordel::remotesetup::test {

// A poll clock the test drives: each sleep waits until the test lets one
// more pause pass (or runs the clock free), so a poll budget is spent exactly
// when and as far as the test says, without waiting for real time.
class ManualPollClock final : public PollClock {
public:
    bool sleepFor(std::chrono::milliseconds, std::stop_token stop) override
    {
        std::unique_lock lock(m_mutex);
        ++m_sleepers;
        const bool woke = m_wake.wait(lock, stop, [&] { return m_free || m_allowed > 0; });
        --m_sleepers;
        if (!woke)
            return false;
        if (!m_free)
            --m_allowed;
        ++m_slept;
        return true;
    }

    // Lets `pauses` more sleeps end.
    void advance(int pauses)
    {
        {
            std::lock_guard lock(m_mutex);
            m_allowed += pauses;
        }
        m_wake.notify_all();
    }
    // Every sleep from now on ends at once.
    void runFree()
    {
        {
            std::lock_guard lock(m_mutex);
            m_free = true;
        }
        m_wake.notify_all();
    }
    // Sleeps that have ended.
    int slept() const
    {
        std::lock_guard lock(m_mutex);
        return m_slept;
    }
    // A sleeper waits and no pause is left for it.
    bool parked() const
    {
        std::lock_guard lock(m_mutex);
        return m_sleepers > 0 && m_allowed == 0 && !m_free;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;  // waits on m_allowed / m_free
    int m_allowed = 0;                   // guarded by m_mutex
    int m_sleepers = 0;                  // guarded by m_mutex
    int m_slept = 0;                     // guarded by m_mutex
    bool m_free = false;                 // guarded by m_mutex
};

} // namespace vordel::remotesetup::test
