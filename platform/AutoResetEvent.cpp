/*
 * Signals between threads with a flag under a mutex: set() raises it and wakes one waiter, and a
 * successful wait() lowers it again.
 */
#include "platform/AutoResetEvent.h"

namespace platform {

void AutoResetEvent::set()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    // Notifying after the lock is released means the woken waiter does not immediately block on
    // the mutex.
    m_changed.notify_one();
}

void AutoResetEvent::reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool AutoResetEvent::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, timeout, [&] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

} // namespace platform
