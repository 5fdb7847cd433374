#pragma once

#include "common/recordertime/TzDatabaseZone.h"
#include "remotesetup/datetime/TimeZoneTable.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vordel::remotesetup {

// Compares a row of the time-zone table with the zone of the system's
// time-zone database it stands for, so that the page can warn the operator
// when the recorder's rule will show a different local time than the PC's
// database for the year shown.
class TzDatabaseCheck {
public:
    // Reads one zone of the database; nullopt when it has no such zone.
    using Loader = std::function<std::optional<recordertime::TzDatabaseZone>(std::string_view name)>;

    // `loader` defaults to the system's database.
    explicit TzDatabaseCheck(Loader loader = {});

    // Hours of `year` (local standard time, counted in quarter hours and
    // rounded up) in which the row's bias and rule, daylight saving applied
    // wherever the row has a rule, give another local time than `zone`.
    static int differingHours(const TimeZoneRow& row, int year, const recordertime::TzDatabaseZone& zone);
    // "This recorder's rule for <zone> differs from the local time database in <year>: <n> hours".
    static std::string disagreementText(std::string_view zone, int year, int hours);

    // The line the page shows for `row` in `year`: the disagreement text, or
    // empty when they agree or the database lacks the zone. Results are kept
    // per zone and year; safe from any thread.
    std::string noteFor(const TimeZoneRow& row, int year);

private:
    Loader m_loader;
    std::mutex m_mutex;
    std::map<std::string, std::optional<recordertime::TzDatabaseZone>, std::less<>> m_zones;  // guarded by m_mutex
    std::map<std::pair<std::string, int>, std::string> m_notes;                              // guarded by m_mutex
};

} // namespace vordel::remotesetup
