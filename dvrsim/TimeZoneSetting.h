#pragma once

#include "dvrsim/DstRule.h"

#include <array>
#include <cstdint>
#include <optional>

namespace dvrsim {

// The recorder's local zone: display time = recorder time + zoneMinutes, plus
// the rule's shift while daylight saving is in effect.
struct TimeZoneSetting {
    std::int32_t zoneMinutes = 0;
    bool dstEnabled = false;
    std::optional<DstRule> rule;

    friend bool operator==(const TimeZoneSetting&, const TimeZoneSetting&) = default;
};

} // namespace dvrsim
