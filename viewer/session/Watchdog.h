#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace viewer {

// The session's silence watchdog: a millisecond counter and a silence counter
// advanced by a periodic ticker. While armed (logged in), more than 20000 ms
// without a received packet calls `expired` once and restarts the count; when
// not armed the silence counter stays 0. tick() runs on the ticker's thread,
// the rest on the window thread; the counters are atomics.
class Watchdog {
public:
    static constexpr std::uint32_t kSilenceLimitMs = 20000;

    // `expired` runs on the ticker thread; it must only post (never block).
    explicit Watchdog(std::function<void()> expired) : m_expired(std::move(expired)) {}

    // Advances both counters by `elapsedMs`.
    void tick(std::uint32_t elapsedMs);
    // Every received packet and bulk message.
    void packetReceived() { m_silenceMs.store(0); }
    void setArmed(bool armed);
    // Connect command: both counters back to 0.
    void reset();

    std::uint32_t milliseconds() const { return m_milliseconds.load(); }
    std::uint32_t silenceMs() const { return m_silenceMs.load(); }

private:
    std::function<void()> m_expired;
    std::atomic<std::uint32_t> m_milliseconds{0};
    std::atomic<std::uint32_t> m_silenceMs{0};
    std::atomic<bool> m_armed{false};
};

} // namespace viewer
