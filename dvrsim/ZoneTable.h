#pragma once

#include "dvrsim/DstRule.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dvrsim {

// The recorder's 85 time zones as its date/time menu section indexes them:
// bias in minutes and, for zones that have one, the daylight-saving rule
// (shift 60 minutes).
struct ZoneEntry {
    std::int32_t biasMinutes = 0;
    std::optional<DstRule> rule;
};

inline constexpr std::size_t kZoneCount = 85;
// The zone the recorder falls back to (GMT without daylight saving).
inline constexpr std::uint8_t kDefaultZoneIndex = 31;

// Row `index` of the table; nullopt for an index of 85 or more.
std::optional<ZoneEntry> zoneEntry(std::size_t index);
// First zone with this bias, preferring one with a daylight-saving rule when
// `wantRule`; kDefaultZoneIndex when no zone has the bias.
std::uint8_t zoneIndexForBias(std::int32_t biasMinutes, bool wantRule);

} // namespace dvrsim
