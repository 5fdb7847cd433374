/*
 * Retries a lost session after a countdown driven by a window timer, with a back-off. sessionLost
 * or a failed tryNow schedules a wait. timer counts the wait down once per tick and calls tryNow
 * when it reaches zero. loggedIn or stop cancels the wait and resets the delay. m_secondsLeft
 * holds a value only while a wait runs, and m_active keeps retries going once a login has happened
 * or the watchdog asked for them.
 */
#include "viewer/session/Reconnector.h"

#include <algorithm>

namespace viewer {

Reconnector::Reconnector(platform::Window& window, Actions actions) : m_window(window), m_actions(std::move(actions))
{
}

Reconnector::~Reconnector()
{
    // The timer runs only while a wait is set.
    if (m_secondsLeft)
        m_window.killTimer(kTimerId);
}

void Reconnector::sessionLost(bool wasLoggedIn)
{
    if (wasLoggedIn)
        m_active = true;
    // A wait that is already running is kept, not restarted.
    if (m_active && !m_secondsLeft)
        scheduleNext();
}

void Reconnector::watchdogReconnecting()
{
    m_active = true;
}

void Reconnector::loggedIn()
{
    endWait();
    m_active = false;
    m_nextDelaySec = kFirstDelaySec;
}

void Reconnector::stop()
{
    loggedIn();
}

void Reconnector::scheduleNext()
{
    m_secondsLeft = m_nextDelaySec;
    // Each wait doubles the next one up to kLongestDelaySec, giving first, 2 x first, 4 x first
    // and so on until the cap. Only loggedIn, or stop, resets it.
    m_nextDelaySec = std::min(m_nextDelaySec * 2, kLongestDelaySec);
    m_window.startTimer(kTimerId, kTickMs);
    if (m_actions.countdown)
        m_actions.countdown(m_secondsLeft);
}

bool Reconnector::timer(std::uint32_t id)
{
    if (id != kTimerId)
        return false;
    if (!m_secondsLeft) {
        // A tick with no wait comes from a timer left running; it is stopped and the message is
        // consumed.
        m_window.killTimer(kTimerId);
        return true;
    }
    // The countdown callback gets the seconds left on each tick; at zero the try runs instead.
    if (--*m_secondsLeft > 0) {
        if (m_actions.countdown)
            m_actions.countdown(m_secondsLeft);
        return true;
    }
    tryNow();
    return true;
}

void Reconnector::tryNow()
{
    // The wait is ended before connecting, so a failed start can schedule a fresh one.
    endWait();
    // A try that cannot even start counts as failed: the next one waits longer.
    if (!m_actions.connect() && m_active && !m_secondsLeft)
        scheduleNext();
}

void Reconnector::endWait()
{
    if (!m_secondsLeft)
        return;
    m_secondsLeft.reset();
    m_window.killTimer(kTimerId);
    if (m_actions.countdown)
        m_actions.countdown(std::nullopt);
}

} // namespace viewer
