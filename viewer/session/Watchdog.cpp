#include "viewer/session/Watchdog.h"

#include <algorithm>
#include <limits>

namespace viewer {

namespace {

// The window thread may stamp a packet after the ticker thread read the clock.
std::uint64_t silenceSince(std::uint64_t lastPacketMs, std::uint64_t nowMs)
{
    return nowMs > lastPacketMs ? nowMs - lastPacketMs : 0;
}

} // namespace

Watchdog::Watchdog(std::function<void()> expired, Clock nowMs)
    : m_expired(std::move(expired)), m_nowMs(std::move(nowMs))
{
    m_lastPacketMs.store(m_nowMs());
}

void Watchdog::tick(std::uint32_t elapsedMs)
{
    m_milliseconds.fetch_add(elapsedMs);
    if (!m_armed.load())
        return;
    std::uint64_t last = m_lastPacketMs.load();
    const std::uint64_t now = m_nowMs();
    if (silenceSince(last, now) <= kSilenceLimitMs)
        return;
    // A packet stamped meanwhile wins: then there was no silence.
    if (m_lastPacketMs.compare_exchange_strong(last, now) && m_expired)
        m_expired();
}

void Watchdog::setArmed(bool armed)
{
    if (armed && !m_armed.load())
        m_lastPacketMs.store(m_nowMs());
    m_armed.store(armed);
}

void Watchdog::reset()
{
    m_milliseconds.store(0);
    m_lastPacketMs.store(m_nowMs());
}

std::uint32_t Watchdog::silenceMs() const
{
    if (!m_armed.load())
        return 0;
    const std::uint64_t silence = silenceSince(m_lastPacketMs.load(), m_nowMs());
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(silence, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace viewer
