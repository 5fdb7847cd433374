#pragma once

#include "viewer/media/MediaClock.h"

namespace viewer {

// The steady system clock.
class SteadyMediaClock final : public MediaClock {
public:
    std::uint64_t nowMs() const override;
    void sleepMs(std::uint32_t ms, std::stop_token stop) override;
};

} // namespace viewer
