#pragma once

#include <cstdint>
#include <stop_token>

namespace viewer {

// Time as the display worker's pacing sees it; tests drive their own clock.
class MediaClock {
public:
    virtual ~MediaClock() = default;
    // A monotonic time in milliseconds.
    virtual std::uint64_t nowMs() const = 0;
    // Sleeps `ms` milliseconds or until `stop` is requested.
    virtual void sleepMs(std::uint32_t ms, std::stop_token stop) = 0;
};

} // namespace viewer
