#pragma once

#include "common/recordertime/Calendar.h"
#include "common/recordertime/ZoneRules.h"

#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

// A calendar date and time without any zone (see recordertime::CalendarTime).
using CalendarTime = vordel::recordertime::CalendarTime;
// Result of a recorder-to-display conversion.
using DisplayConversion = vordel::recordertime::DisplayConversion;

// The values of the recorder's time-zone packet (type 135) that set the rules.
struct TimeZonePacket {
    static constexpr std::size_t kSize = 24;  // bytes read: up to the end weekday at 23

    std::uint32_t valid = 0;          // 0: 1 means the rules are valid
    std::uint8_t startMonth = 0;      // 8
    std::uint8_t startDay = 0;        // 9
    std::uint8_t startHour = 0;       // 10
    std::uint8_t endMonth = 0;        // 11
    std::uint8_t endDay = 0;          // 12
    std::uint8_t endHour = 0;         // 13
    std::uint8_t daylightEnabled = 0; // 14
    std::uint8_t daylightOffset = 0;  // 15: minutes
    std::int32_t zoneOffset = 0;      // 16: minutes, display minus recorder
    std::uint8_t startWeek = 0;       // 20
    std::uint8_t startWeekday = 0;    // 21
    std::uint8_t endWeek = 0;         // 22
    std::uint8_t endWeekday = 0;      // 23

    // Decodes a received payload; nullopt when it is shorter than kSize.
    static std::optional<TimeZonePacket> decode(std::span<const std::uint8_t> payload);
};

// The recorder's time-zone offset and daylight-saving rule, with the
// conversions both ways (the rule engine is recordertime::ZoneRules). A plain
// value: copy it freely; SharedTimeManager shares one between threads.
class TimeManager {
public:
    // Takes the zone offset, the daylight-saving switch, the whole rule and
    // the daylight offset, whatever the order of the start and end months
    // (a southern rule ends before it starts in the year).
    void setRules(const TimeZonePacket& packet);

    // Recorder time to display time; an unrepresentable time comes back unchanged.
    DisplayConversion toDisplayTime(const CalendarTime& recorderTime) const { return m_rules.toDisplayTime(recorderTime); }
    // Display time to recorder time; preferDaylight reads the repeated hour as
    // daylight time. An unrepresentable time gives all fields -1.
    CalendarTime toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const;
    // True when the time lies in the clock hour that repeats when daylight
    // saving ends, where the two readings of toRecorderTime differ.
    bool isRepeatedHour(const CalendarTime& displayTime) const { return m_rules.isRepeatedHour(displayTime); }
    // Day of month of the n-th (5 = last) weekday (0 Sunday) of a month; nullopt on failure.
    static std::optional<int> nthWeekday(int year, int month, int n, int weekday)
    {
        return vordel::recordertime::nthWeekday(year, month, n, weekday);
    }
    // 1 start before end within the year, 0 end before start, 2 equal or a weekday rule failed.
    int daylightOrder(int year) const { return m_rules.daylightOrder(year); }

    // Seconds since 1970-01-01 00:00:00; -1 before 1970 or beyond a signed 32-bit count.
    static std::int32_t secondsSince1970(const CalendarTime& time) { return vordel::recordertime::secondsSince1970(time); }
    // The calendar time `seconds` after 1970-01-01 00:00:00.
    static CalendarTime dateTimeOf(std::int32_t seconds) { return vordel::recordertime::dateTimeOf(seconds); }

    std::int32_t zoneOffset() const { return m_rules.zoneOffsetMinutes(); }
    bool daylightEnabled() const { return m_rules.daylightEnabled(); }
    std::int32_t daylightOffset() const { return m_rules.daylightOffsetMinutes(); }

    friend bool operator==(const TimeManager&, const TimeManager&) = default;

private:
    vordel::recordertime::ZoneRules m_rules;
};

} // namespace viewer
