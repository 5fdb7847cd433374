#pragma once

#include "common/recordertime/CalendarTime.h"
#include "common/recordertime/DaylightRule.h"

namespace vordel::recordertime {

// Result of a base-to-shown conversion.
struct DisplayConversion {
    CalendarTime time;
    bool daylight = false;
};

// How many hours a month counts when the start and the end of daylight saving
// are put in order. Every other comparison uses the 744-hour index.
enum class OrderMonthHours { Calendar = 744, SetupPage = 720 };

// How the clock hour that occurs twice when daylight saving ends is read.
enum class RepeatedHour { AsStandard, AsDaylight };

// How a shown time is read back into the recorder's base time. The viewer
// (a search time typed by the operator) and the setup page (the clock time it
// sets) read it differently on purpose; these are all the differences.
struct BackReading {
    OrderMonthHours orderMonthHours;  // month length when ordering start and end
    bool startHourIsDaylight;         // whether the first daylight hour (index S) counts as daylight
};
// The viewer: the first daylight hour reads as standard time; the caller
// chooses how the repeated hour reads.
inline constexpr BackReading kViewerBackReading{OrderMonthHours::Calendar, false};
// The setup page: the first daylight hour reads as daylight time, the start
// and end are ordered with 720-hour months, and the page always reads the
// repeated hour as standard time.
inline constexpr BackReading kSetupPageBackReading{OrderMonthHours::SetupPage, true};

// The recorder's time rules: its zone offset and daylight-saving rule, with
// the conversions between its base time and the time it shows. A plain value.
//
// Daylight saving applies to a local (base + zone offset) time whose hour
// index o lies in the window: S <= o < E - 1 when the start comes first in
// the year, o < E - 1 or o >= S when the end does, never when they are equal
// or a weekday lookup fails. S and E are the hour indexes of the start and
// end edges in the year of o; the end hour is a daylight clock hour, hence E - 1.
class ZoneRules {
public:
    ZoneRules() = default;
    ZoneRules(int zoneOffsetMinutes, bool daylightEnabled, const DaylightRule& rule, int daylightOffsetMinutes)
        : m_zoneOffsetMinutes(zoneOffsetMinutes),
          m_daylightEnabled(daylightEnabled),
          m_rule(rule),
          m_daylightOffsetMinutes(daylightOffsetMinutes)
    {
    }

    // Shown time minus base time outside daylight saving, in minutes.
    int zoneOffsetMinutes() const { return m_zoneOffsetMinutes; }
    bool daylightEnabled() const { return m_daylightEnabled; }
    const DaylightRule& rule() const { return m_rule; }
    // Minutes added while daylight saving is in effect.
    int daylightOffsetMinutes() const { return m_daylightOffsetMinutes; }

    // 1 start before end within the year, 0 end before start, 2 equal or a
    // weekday lookup failed.
    int daylightOrder(int year, OrderMonthHours monthHours = OrderMonthHours::Calendar) const;
    // Base time to shown time. An unrepresentable time comes back unchanged.
    DisplayConversion toDisplayTime(const CalendarTime& baseTime) const;
    // Shown time to base time. An unrepresentable time gives all fields -1.
    CalendarTime toBaseTime(const CalendarTime& shownTime, const BackReading& reading, RepeatedHour repeated) const;
    // True when the shown time lies in the clock hour that repeats when
    // daylight saving ends, that is where the two readings of toBaseTime differ.
    bool isRepeatedHour(const CalendarTime& shownTime) const;

    friend bool operator==(const ZoneRules&, const ZoneRules&) = default;

private:
    struct Edges {
        int start = 0;  // S
        int end = 0;    // E
        bool lookupFailed = false;
        int endDay = 0;  // the end's day of month, 0 when its lookup failed
    };
    // S and E of `year` with months of `monthHours` hours.
    Edges edgesFor(int year, OrderMonthHours monthHours) const;
    bool rulesActive() const { return m_daylightEnabled && m_rule.start.month != 0; }

    int m_zoneOffsetMinutes = 0;
    bool m_daylightEnabled = false;
    DaylightRule m_rule;
    int m_daylightOffsetMinutes = 0;
};

} // namespace vordel::recordertime
