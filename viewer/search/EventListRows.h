#pragma once

#include "viewer/session/TimeManager.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// The texts of one row of the search dialog's event list.
struct EventListRow {
    std::string index;    // "%d", 1-based on every page
    std::string channel;  // "%d" of channel + 1
    std::string typeKey;  // caption key: "LOSS", "ALARM", "MOTION" or "NO EVENT"
    std::string time;     // display time, "%04d/%02d/%02d %02d:%02d:%02d"

    friend bool operator==(const EventListRow&, const EventListRow&) = default;
};

// Caption key of an event type: 0 "LOSS", 1 "ALARM", 2 "MOTION", else "NO EVENT".
std::string_view eventTypeKey(std::uint8_t type);

// "%04d/%02d/%02d %02d:%02d:%02d" of a time.
std::string formatListTime(const CalendarTime& time);

// Rows for the first `records` 32-byte records of `page` (never more than the
// page holds), times converted to display time with `rules`.
std::vector<EventListRow> eventListRows(std::span<const std::uint8_t> page, int records, const TimeManager& rules);

} // namespace viewer
