#include "viewer/session/Watchdog.h"

namespace viewer {

void Watchdog::tick(std::uint32_t elapsedMs)
{
    m_milliseconds.fetch_add(elapsedMs);
    if (!m_armed.load()) {
        m_silenceMs.store(0);
        return;
    }
    if (m_silenceMs.fetch_add(elapsedMs) + elapsedMs > kSilenceLimitMs) {
        m_silenceMs.store(0);
        if (m_expired)
            m_expired();
    }
}

void Watchdog::setArmed(bool armed)
{
    m_armed.store(armed);
    if (!armed)
        m_silenceMs.store(0);
}

void Watchdog::reset()
{
    m_milliseconds.store(0);
    m_silenceMs.store(0);
}

} // namespace viewer
