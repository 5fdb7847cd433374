/*
 * Tracks two clock-based figures for the session: the silence since the last packet and a running
 * millisecond count. On the ticker thread, tick adds the elapsed time to the count and, while
 * armed, fires the expiry callback once silence passes the limit. On the window thread, packets
 * are stamped and the watchdog is armed, reset and read. The packet stamp is atomic, so both
 * threads use it without the lock, while the count and the clock time it reaches share a mutex.
 * msUntilDue tells the ticker when the next tick is worth having.
 */
#include "viewer/session/Watchdog.h"

#include <algorithm>
#include <limits>

namespace viewer {

namespace {

// The window thread may stamp a packet after the ticker thread read the clock.
std::uint64_t since(std::uint64_t earlierMs, std::uint64_t nowMs)
{
    return nowMs > earlierMs ? nowMs - earlierMs : 0;
}

std::uint32_t toU32(std::uint64_t value)
{
    // The value saturates: 5,000,000,000 becomes 4,294,967,295.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

Watchdog::Watchdog(std::function<void()> expired, Clock nowMs)
    : m_expired(std::move(expired)), m_nowMs(std::move(nowMs))
{
    m_lastPacketMs.store(m_nowMs());
    m_countedToMs = m_nowMs();
}

void Watchdog::tick(std::uint32_t elapsedMs)
{
    {
        std::lock_guard lock(m_counterMutex);
        m_countedMs += elapsedMs;
        // The count advances even while disarmed; only the silence check needs arming.
        m_countedToMs += elapsedMs;
    }
    if (!m_armed.load())
        return;
    std::uint64_t last = m_lastPacketMs.load();
    const std::uint64_t now = m_nowMs();
    if (since(last, now) <= kSilenceLimitMs)
        return;
    // A packet stamped meanwhile wins: then there was no silence.
    if (m_lastPacketMs.compare_exchange_strong(last, now) && m_expired)
        m_expired();
}

std::uint32_t Watchdog::msUntilDue() const
{
    if (!m_armed.load())
        return std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t silence = since(m_lastPacketMs.load(), m_nowMs());
    // tick fires only once silence is above the limit, hence the +1. A silence of 5000 gives
    // 15001, and exactly 20000 gives 1.
    return silence > kSilenceLimitMs ? 0 : toU32(kSilenceLimitMs + 1 - silence);
}

void Watchdog::setArmed(bool armed)
{
    // Only a change from disarmed to armed restarts the silence and moves the clock mark, so time
    // spent disarmed is never added to milliseconds().
    if (armed && !m_armed.load()) {
        const std::uint64_t now = m_nowMs();
        m_lastPacketMs.store(now);
        std::lock_guard lock(m_counterMutex);
        m_countedToMs = now;
    }
    m_armed.store(armed);
}

void Watchdog::reset()
{
    const std::uint64_t now = m_nowMs();
    m_lastPacketMs.store(now);
    std::lock_guard lock(m_counterMutex);
    m_countedMs = 0;
    m_countedToMs = now;
}

std::uint32_t Watchdog::milliseconds() const
{
    std::lock_guard lock(m_counterMutex);
    // Between ticks the clock carries the count on, while the ticker runs (armed).
    const std::uint64_t pending = m_armed.load() ? since(m_countedToMs, m_nowMs()) : 0;
    // For example, a count of 3000 reached at clock 10000 and read at 10400 gives 3400.
    return toU32(m_countedMs + pending);
}

std::uint32_t Watchdog::silenceMs() const
{
    if (!m_armed.load())
        return 0;
    return toU32(since(m_lastPacketMs.load(), m_nowMs()));
}

} // namespace viewer
