#include "remotesetup/datetime/DateTimeClock.h"

#include <pthread.h>

namespace vordel::remotesetup {

void DateTimeClock::start(std::function<void()> body)
{
    stop();
    // A stop signal the last thread ended without seeing must not end the new one.
    m_pacer.reset();
    m_stop = false;
    m_thread = std::thread([body = std::move(body)] {
        pthread_setname_np(pthread_self(), kThreadName);
        body();
    });
}

void DateTimeClock::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_pacer.signal();
    m_thread.join();
}

bool DateTimeClock::waitForStop(std::chrono::milliseconds timeout)
{
    if (m_stop)
        return true;
    return m_pacer.wait(timeout) || m_stop;
}

} // namespace vordel::remotesetup
