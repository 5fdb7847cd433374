/*
 * Imitates a pair of auto-reset events with two flags guarded by one mutex and one condition
 * variable. start clears the flags and launches the thread. run waits for a flag, lets close win
 * over work, and clears the work flag as it reads it, so that several signals before one wake-up
 * lead to one call. stop requests the token's stop, sets close and joins.
 */
#include "platform/Worker.h"

#include "platform/ThreadName.h"

#include <chrono>

namespace platform {

namespace {
// Stop and work are both signalled under the mutex, so the slice only bounds
// the wait; it is long so that an idle worker costs next to nothing.
constexpr auto kWaitSlice = std::chrono::seconds(5);
}

Worker::Worker(std::string closeEventName, std::string workEventName, std::string threadName)
    : m_closeName(std::move(closeEventName))
    , m_workName(std::move(workEventName))
    , m_threadName(std::move(threadName))
{
}

Worker::~Worker()
{
    stop();
}

bool Worker::start(std::function<void(std::stop_token)> onWork)
{
    if (m_thread.joinable())
        return false;
    {
        std::lock_guard lock(m_mutex);
        // Clearing the flags keeps a close left over from the previous stop from ending the new
        // thread at once.
        m_closeSignalled = false;
        m_workSignalled = false;
    }
    m_onWork = std::move(onWork);
    // This is set before the thread exists, so running() is already true when start returns.
    m_running = true;
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    return true;
}

void Worker::signalWork()
{
    {
        std::lock_guard lock(m_mutex);
        m_workSignalled = true;
    }
    m_wake.notify_one();
}

void Worker::stop()
{
    if (!m_thread.joinable())
        return;
    // Clearing the flag first makes the loop and the work call refuse to start again while the
    // stop is in progress.
    m_running = false;
    m_thread.request_stop();
    {
        std::lock_guard lock(m_mutex);
        m_closeSignalled = true;
    }
    m_wake.notify_one();
    m_thread.join();
    m_thread = std::jthread();
}

void Worker::run(std::stop_token stop)
{
    setCurrentThreadName(m_threadName);
    while (m_running && !stop.stop_requested()) {
        bool work = false;
        {
            std::unique_lock lock(m_mutex);
            // A timeout returns with neither flag set, and the loop then checks again for a stop.
            m_wake.wait_for(lock, kWaitSlice, [&] { return m_closeSignalled || m_workSignalled; });
            // When close and work are both pending, the work is dropped.
            if (m_closeSignalled) {
                m_closeSignalled = false;
                break;
            }
            work = m_workSignalled;
            m_workSignalled = false;
        }
        if (work && m_running)
            m_onWork(stop);
    }
    // The flag is cleared on every exit path, so running() turns false once the loop ends.
    m_running = false;
}

} // namespace platform
