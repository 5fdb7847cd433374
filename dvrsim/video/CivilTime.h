#pragma once

// Conversions between the recorder's DvrTime and milliseconds since
// 1970-01-01 00:00:00 (recorder time, no zone), for playback arithmetic.

#include <cstdint>

#include "common/DvrTime.h"

namespace dvrsim {

// True for a real calendar date and time (years 1970..9999).
bool isValidDvrTime(const vordel::DvrTime& t);
// Milliseconds since 1970 of a valid time (unchecked).
std::int64_t dvrTimeToEpochMs(const vordel::DvrTime& t);
// The DvrTime of a millisecond count (negative counts clamp to 1970-01-01).
vordel::DvrTime epochMsToDvrTime(std::int64_t ms);

} // namespace dvrsim
