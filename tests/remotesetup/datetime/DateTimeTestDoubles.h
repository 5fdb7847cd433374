#pragma once

#include "remotesetup/datetime/ClockPacer.h"
#include "remotesetup/datetime/DateTimeSession.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace vordel::remotesetup::testing {

// A clock event whose waits never run out on their own: the test lets one
// time out with tick(). A wait that nothing ends within kSafety gives up and
// is counted, so that a clock thread blind to its stop signal fails a test
// instead of hanging it.
class ManualPacer final : public ClockPacer {
public:
    static constexpr std::chrono::seconds kSafety{5};

    bool wait(std::chrono::milliseconds timeout) override
    {
        std::unique_lock lock(m_mutex);
        m_waits.push_back(timeout);
        m_changed.notify_all();
        m_changed.wait_for(lock, kSafety, [&] { return m_ticks > 0 || m_signalled; });
        if (m_signalled) {
            m_signalled = false;
            return true;
        }
        if (m_ticks > 0)
            --m_ticks;
        else
            ++m_abandoned;
        return false;
    }
    void signal() override
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
        m_changed.notify_all();
    }
    void reset() override
    {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

    // Blocks until the thread has begun its `count`-th wait; false after kSafety.
    bool awaitWaits(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kSafety, [&] { return m_waits.size() >= count; });
    }
    // Lets the current wait time out and blocks until the thread waits again.
    bool tick()
    {
        std::size_t next = 0;
        {
            std::lock_guard lock(m_mutex);
            ++m_ticks;
            next = m_waits.size() + 1;
            m_changed.notify_all();
        }
        return awaitWaits(next);
    }
    std::vector<std::chrono::milliseconds> waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    int abandoned() const
    {
        std::lock_guard lock(m_mutex);
        return m_abandoned;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;             // waits on the fields below
    std::vector<std::chrono::milliseconds> m_waits;  // guarded by m_mutex
    int m_ticks = 0;                               // guarded by m_mutex
    bool m_signalled = false;                      // guarded by m_mutex
    int m_abandoned = 0;                           // guarded by m_mutex
};

// The worker's date/time side as a recording: the writes and clock requests
// made, and a clock reply the test sets.
class FakeDateTimeSession final : public DateTimeSession {
public:
    int writeDateTime(const DateTimePageData& page) override
    {
        std::lock_guard lock(m_mutex);
        m_writes.push_back(page);
        return 1;
    }
    int requestClock(TimeRequestMode mode, const SetupTime& time) override
    {
        std::lock_guard lock(m_mutex);
        m_requests.emplace_back(mode, time);
        return 1;
    }
    SetupTime recorderTime() const override
    {
        std::lock_guard lock(m_mutex);
        return m_reply;
    }

    void setReply(const SetupTime& reply)
    {
        std::lock_guard lock(m_mutex);
        m_reply = reply;
    }
    std::vector<DateTimePageData> writes() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }
    std::vector<std::pair<TimeRequestMode, SetupTime>> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    mutable std::mutex m_mutex;
    SetupTime m_reply;                                             // guarded by m_mutex
    std::vector<DateTimePageData> m_writes;                        // guarded by m_mutex
    std::vector<std::pair<TimeRequestMode, SetupTime>> m_requests;  // guarded by m_mutex
};

} // namespace vordel::remotesetup::testing
