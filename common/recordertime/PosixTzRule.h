#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vordel::recordertime {

// The zone rule of a POSIX TZ string such as "AEST-10AEDT,M10.1.0,M4.1.0/3",
// as the time-zone database puts it after a zone's last listed transition.
// Offsets are kept as seconds east of UTC (the string counts them west).
class PosixTzRule {
public:
    // Parses the string; nullopt when malformed, or when it names a daylight
    // zone without the dates of its transitions.
    static std::optional<PosixTzRule> parse(std::string_view text);

    // Offset of local time from UTC, in seconds, at `utcSeconds` since 1970.
    std::int32_t utcOffsetAt(std::int64_t utcSeconds) const;

private:
    // A transition date: Jn (day 1..365, February 29 never counted), n (day
    // 0..365 counting it) or Mm.w.d, and the local time of day it happens at.
    struct Transition {
        enum class Kind { JulianNoLeap, ZeroBasedDay, MonthWeekDay } kind = Kind::MonthWeekDay;
        int day = 0;  // Jn / n
        int month = 0, week = 0, weekday = 0;
        std::int32_t secondsOfDay = 2 * 3600;

        // Seconds since 1970 of the transition in `year`, local wall time as UTC.
        std::int64_t localSecondsIn(std::int64_t year) const;
    };
    struct Daylight {
        std::int32_t offsetSeconds = 0;
        Transition start;
        Transition end;
    };

    static std::optional<Transition> parseTransition(std::string_view& text);

    std::int32_t m_standardOffsetSeconds = 0;
    std::optional<Daylight> m_daylight;
};

} // namespace vordel::recordertime
