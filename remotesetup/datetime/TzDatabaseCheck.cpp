/*
 * Decides, for each table row and year, in how many hours the recorder's own bias and daylight
 * rule disagree with the system time-zone database, and turns a nonzero count into a warning line.
 * noteFor takes the lock, checks its cache of finished notes, loads and caches the database zone
 * through the loader, and then calls the static differingHours and disagreementText.
 */
#include "remotesetup/datetime/TzDatabaseCheck.h"

namespace vordel::remotesetup {
namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
constexpr int kQuartersPerHour = 4;

} // namespace

// An empty loader is replaced by one that reads the system database, so m_loader is always
// callable by the time noteFor runs.
TzDatabaseCheck::TzDatabaseCheck(Loader loader) : m_loader(std::move(loader))
{
    if (!m_loader)
        m_loader = [](std::string_view name) { return recordertime::TzDatabaseZone::load(name); };
}

int TzDatabaseCheck::differingHours(const TimeZoneRow& row, int year, const recordertime::TzDatabaseZone& zone)
{
    const recordertime::ZoneRules rules = TimeZoneTable::rulesFor(row, true);
    // Local offsets in minutes at a UTC instant: the recorder's (its base time
    // is UTC: it shows base time plus the bias, and the shift in daylight
    // saving) and the database's.
    const auto offsetsAt = [&](std::int64_t utcSeconds) {
        const bool daylight = rules.toDisplayTime(recordertime::CalendarTime::atEpochSeconds(utcSeconds)).daylight;
        const int recorder = row.biasMinutes + (daylight ? rules.daylightOffsetMinutes() : 0);
        return std::make_pair(recorder, zone.utcOffsetAt(utcSeconds) / 60);
    };
    // The year's bounds as UTC seconds, found by subtracting the bias from local-standard
    // midnight. For a bias of -300, 1 January 00:00 becomes 05:00 UTC.
    const std::int64_t first = recordertime::CalendarTime{year, 1, 1, 0, 0, 0}.secondsFromEpoch() - row.biasMinutes * 60;
    const std::int64_t last = recordertime::CalendarTime{year + 1, 1, 1, 0, 0, 0}.secondsFromEpoch() - row.biasMinutes * 60;
    // Hour by hour; an hour whose two ends disagree on an offset holds a
    // transition and is looked at quarter by quarter.
    int differingQuarters = 0;
    auto atStart = offsetsAt(first);
    for (std::int64_t hour = first; hour < last; hour += kSecondsPerHour) {
        const auto atEnd = offsetsAt(hour + kSecondsPerHour);
        // Equal offsets at both ends mean no transition lies inside, so the whole hour counts four
        // quarters or none. Otherwise the hour's four quarter starts are sampled one by one.
        if (atStart == atEnd) {
            differingQuarters += atStart.first != atStart.second ? kQuartersPerHour : 0;
        } else {
            for (int quarter = 0; quarter < kQuartersPerHour; ++quarter) {
                const auto at = offsetsAt(hour + quarter * kSecondsPerHour / kQuartersPerHour);
                differingQuarters += at.first != at.second ? 1 : 0;
            }
        }
        atStart = atEnd;
    }
    // Rounds quarters up to whole hours: 5 quarters give 2, and 0 gives 0.
    return (differingQuarters + kQuartersPerHour - 1) / kQuartersPerHour;
}

std::string TzDatabaseCheck::disagreementText(std::string_view zone, int year, int hours)
{
    return "This recorder's rule for " + std::string(zone) + " differs from the local time database in "
        + std::to_string(year) + ": " + std::to_string(hours) + (hours == 1 ? " hour" : " hours");
}

std::string TzDatabaseCheck::noteFor(const TimeZoneRow& row, int year)
{
    std::lock_guard lock(m_mutex);
    const auto key = std::make_pair(std::string(row.name), year);
    if (const auto known = m_notes.find(key); known != m_notes.end())
        return known->second;
    // A missing zone is cached as nullopt, so the loader runs at most once per database name. An
    // empty note is cached the same way as a warning.
    auto zone = m_zones.find(row.tzDatabaseName);
    if (zone == m_zones.end())
        zone = m_zones.emplace(std::string(row.tzDatabaseName), m_loader(row.tzDatabaseName)).first;
    std::string note;
    if (zone->second) {
        const int hours = differingHours(row, year, *zone->second);
        if (hours > 0)
            note = disagreementText(row.tzDatabaseName, year, hours);
    }
    m_notes.emplace(key, note);
    return note;
}

} // namespace vordel::remotesetup
