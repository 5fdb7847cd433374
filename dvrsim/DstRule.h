#pragma once

#include "common/recordertime/DaylightRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvrsim {

// One end of a daylight-saving period: either the week-th weekday of a month
// (week 1..5, 5 = last; weekday 0 Sunday) or, with week 0, a fixed day.
struct DstEdge {
    std::uint8_t month = 0;
    std::uint8_t week = 0;
    std::uint8_t weekday = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;

    friend bool operator==(const DstEdge&, const DstEdge&) = default;
};

// The recorder's daylight-saving rule as its time-zone packet carries it.
struct DstRule {
    DstEdge start;
    DstEdge end;
    std::uint8_t offsetMinutes = 60;

    // Parses "M3.2.0/2,M11.1.0/2[,60]" (month.week.weekday/hour) or
    // "D4.1/3,D10.1/4[,60]" (month.day/hour); both edges must be of one kind.
    // nullopt on any malformed or out-of-range part.
    static std::optional<DstRule> parse(std::string_view text);
    // The text form parse() accepts.
    std::string toString() const;
    // True when start and end are weekday rules (the start week is not 0).
    bool weekdayRule() const { return start.week != 0; }
    // The rule in the form the shared recorder-time rules evaluate.
    vordel::recordertime::DaylightRule daylightRule() const;

    friend bool operator==(const DstRule&, const DstRule&) = default;
};

} // namespace dvrsim
