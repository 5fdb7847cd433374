#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace viewer {

// A calendar date and time without any zone: year, month 1-12, day, hour,
// minute, second. Arithmetic on it carries across days, months and years
// (Gregorian leap years).
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // True when every field is in range (day within the month) and |year| <= 29000.
    bool valid() const;
    // The time moved by `minutes` (may be negative); only for valid() times.
    CalendarTime plusMinutes(std::int64_t minutes) const;
    // Day of the week, 0 Sunday; only for valid() times.
    int weekday() const;
    // month * 744 + day * 24 + hour: the order of hours within a year.
    int hourIndex() const { return month * 744 + day * 24 + hour; }

    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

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

// Result of a recorder-to-display conversion.
struct DisplayConversion {
    CalendarTime time;
    bool daylight = false;
};

// The recorder's time-zone offset and daylight-saving rule, with the
// conversions both ways. A plain value: copy it freely; SharedTimeManager
// shares one between threads.
class TimeManager {
public:
    // Takes zoneOffset and daylightEnabled always; the rule fields and the
    // daylight offset only when endMonth >= startMonth.
    void setRules(const TimeZonePacket& packet);

    // Recorder time to display time; an unrepresentable time comes back unchanged.
    DisplayConversion toDisplayTime(const CalendarTime& recorderTime) const;
    // Display time to recorder time; preferDaylight reads the repeated hour as
    // daylight time. An unrepresentable time gives all fields -1.
    CalendarTime toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const;
    // True when the time lies in the clock hour that repeats when daylight saving ends.
    bool isRepeatedHour(const CalendarTime& displayTime) const;
    // Day of month of the n-th (5 = last) weekday (0 Sunday) of a month; nullopt on failure.
    static std::optional<int> nthWeekday(int year, int month, int n, int weekday);
    // 1 start before end within the year, 0 end before start, 2 equal or a weekday rule failed.
    int daylightOrder(int year) const;

    // Seconds since 1970-01-01 00:00:00; -1 before 1970 or beyond a signed 32-bit count.
    static std::int32_t secondsSince1970(const CalendarTime& time);
    // The calendar time `seconds` after 1970-01-01 00:00:00.
    static CalendarTime dateTimeOf(std::int32_t seconds);

    std::int32_t zoneOffset() const { return m_zoneOffset; }
    bool daylightEnabled() const { return m_daylightEnabled != 0; }
    std::int32_t daylightOffset() const { return m_daylightOffset; }

    friend bool operator==(const TimeManager&, const TimeManager&) = default;

private:
    struct Edges {
        int startIndex = 0;
        int endIndex = 0;
        bool lookupFailed = false;
    };
    Edges edgesFor(int year) const;
    bool rulesActive() const { return m_daylightEnabled != 0 && m_startMonth != 0; }

    std::int32_t m_zoneOffset = 0;
    std::uint16_t m_endMonth = 0, m_endWeek = 0, m_endWeekday = 0, m_endDay = 0, m_endHour = 0;
    std::uint16_t m_startMonth = 0, m_startWeek = 0, m_startWeekday = 0, m_startDay = 0, m_startHour = 0;
    std::int32_t m_daylightOffset = 0;
    std::int32_t m_daylightEnabled = 0;
};

} // namespace viewer
