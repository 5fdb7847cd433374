#pragma once

#include "common/recordertime/DaylightRule.h"
#include "common/recordertime/ZoneRules.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vordel::remotesetup {

// One row of the recorder's time-zone list.
struct TimeZoneRow {
    std::string_view name;                             // as the zone list shows it
    int biasMinutes = 0;                               // shown time minus base time, without daylight saving
    std::optional<recordertime::DaylightRule> rule;    // none: the zone has no daylight saving
    std::string_view tzDatabaseName;                   // the zone of the system's time-zone database it stands for
};

// The date/time page's 85 time zones, indexed as the recorder's date/time
// section stores them (byte 5). Daylight saving shifts the clock by 60 minutes.
class TimeZoneTable {
public:
    static constexpr std::size_t kZoneCount = 85;
    static constexpr int kDaylightShiftMinutes = 60;

    static std::span<const TimeZoneRow> rows();
    // Row `index`; nullptr for an index of kZoneCount or more.
    static const TimeZoneRow* row(std::size_t index);
    // The first row with this bias, when the recorder stored an index past the table.
    static std::optional<std::size_t> indexForBias(int biasMinutes);
    // The conversion rules of a row with the page's daylight-saving flag.
    static recordertime::ZoneRules rulesFor(const TimeZoneRow& row, bool daylightSaving);

    // The page's conversions with a row's rules: the recorder's base time as
    // shown (unchanged when unrepresentable), and a shown time back to base
    // time, where the first daylight hour reads as daylight time and the
    // repeated hour as standard time (all fields -1 when unrepresentable).
    static recordertime::CalendarTime shownTime(const TimeZoneRow& row, bool daylightSaving,
                                                const recordertime::CalendarTime& baseTime);
    static recordertime::CalendarTime baseTime(const TimeZoneRow& row, bool daylightSaving,
                                               const recordertime::CalendarTime& shownTime);
};

} // namespace vordel::remotesetup
