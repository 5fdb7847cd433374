#pragma once

#include <optional>

namespace vordel::recordertime {

// One end of the daylight-saving period: the week-th (1..5, 5 = the last)
// weekday (0 Sunday) of the month, or with week 0 the fixed day of the month;
// the hour is a local clock hour.
struct RuleEdge {
    int month = 0;
    int week = 0;
    int weekday = 0;
    int day = 0;
    int hour = 0;

    friend bool operator==(const RuleEdge&, const RuleEdge&) = default;
};

// A daylight-saving rule. When the start week is not 0 both edges are weekday
// rules, otherwise both are fixed dates; the end may fall before the start in
// the year (a southern rule).
struct DaylightRule {
    RuleEdge start;
    RuleEdge end;

    bool weekdayRule() const { return start.week != 0; }
    // Day of month of the start (end) in `year`; nullopt when a weekday lookup fails.
    std::optional<int> startDay(int year) const { return dayOf(start, year); }
    std::optional<int> endDay(int year) const { return dayOf(end, year); }

    friend bool operator==(const DaylightRule&, const DaylightRule&) = default;

private:
    std::optional<int> dayOf(const RuleEdge& edge, int year) const;
};

} // namespace vordel::recordertime
