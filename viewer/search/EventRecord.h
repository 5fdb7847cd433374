#pragma once

#include "common/DvrTime.h"
#include "viewer/session/TimeManager.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

// One event of the recorder's event list: 32 bytes, of which the viewer reads
// the time (offset 0), the 0-based channel (14) and the type (15).
struct EventRecord {
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kChannelOffset = 14;
    static constexpr std::size_t kTypeOffset = 15;

    // Event types; any other value is listed as "NO EVENT".
    static constexpr std::uint8_t kLoss = 0;
    static constexpr std::uint8_t kAlarm = 1;
    static constexpr std::uint8_t kMotion = 2;

    vordel::DvrTime time;  // recorder time
    std::uint8_t channel = 0;
    std::uint8_t type = 0;

    // Decodes the first 32 bytes; nullopt when fewer are given.
    static std::optional<EventRecord> decode(std::span<const std::uint8_t> bytes);
};

// The recorder's date-time as a calendar time (no conversion of any field).
CalendarTime calendarTimeOf(const vordel::DvrTime& time);

} // namespace viewer
