/*
 * Holds the recorder's fixed list of time zones as a compile-time table and answers lookups and
 * conversions over it. Each row pairs the name the page shows with a bias in minutes, an optional
 * daylight rule made of two RuleEdge values, and a time-zone database name. Callers reach a row by
 * its index, or by the first row with a matching bias when the index is past the table. rulesFor
 * then turns a row and the page's daylight flag into recordertime::ZoneRules, which shownTime and
 * baseTime use to convert in each direction. The table is constexpr and no function here changes
 * it.
 */
#include "remotesetup/datetime/TimeZoneTable.h"

#include <array>

namespace vordel::remotesetup {
namespace {

using recordertime::DaylightRule;
using recordertime::RuleEdge;

// Used in the week position of onWeekday, so a row such as onWeekday(10, kLast, kSun, 2) asks for
// week 5 of October. The table itself only stores the 5; it holds no logic for months that have
// just four Sundays.
constexpr int kLast = 5;
// Weekday numbers as the rows pass them to onWeekday: Sunday is 0, Thursday 4 and Friday 5. Only
// the Cairo, Jerusalem and Amman rows use a weekday other than Sunday.
constexpr int kSun = 0;
constexpr int kThu = 4;
constexpr int kFri = 5;

// The week-th weekday of a month at an hour.
constexpr RuleEdge onWeekday(int month, int week, int weekday, int hour)
{
    // Leaves the fixed-day slot at 0, which is what separates an edge built here from one built by
    // onDay. For example, onWeekday(3, 2, kSun, 2) stores month 3, week 2, weekday 0, day 0, hour
    // 2.
    return RuleEdge{month, week, weekday, 0, hour};
}

// A fixed day of a month at an hour.
constexpr RuleEdge onDay(int month, int day, int hour)
{
    // The mirror of onWeekday: week and weekday are 0 and the day slot carries the date, so
    // onDay(4, 1, 3) is month 4, day 1, hour 3. Only the Baghdad row is built this way.
    return RuleEdge{month, 0, 0, day, hour};
}

// A row with no daylight saving: its rule is left empty, so rulesFor keeps daylight off for it
// whatever the page's flag says.
constexpr TimeZoneRow plain(std::string_view name, int bias, std::string_view tzName)
{
    return TimeZoneRow{name, bias, std::nullopt, tzName};
}

// A row whose daylight rule runs from `from` to `until`. In several rows the start month comes
// later than the end month (Santiago 10 and 3, Adelaide 10 and 4, Auckland 10 and 4), and the row
// keeps that order as written.
constexpr TimeZoneRow daylight(std::string_view name, int bias, RuleEdge from, RuleEdge until, std::string_view tzName)
{
    return TimeZoneRow{name, bias, DaylightRule{from, until}, tzName};
}

// The database zone beside each row is ours: the place the row's name points to first.
constexpr std::array<TimeZoneRow, TimeZoneTable::kZoneCount> kRows = {{
    plain("(GMT-12:00) International Date Line West", -720, "Etc/GMT+12"),
    plain("(GMT-11:00) Midway Island, Samoa", -660, "Pacific/Pago_Pago"),
    plain("(GMT-10:00) Hawaii", -600, "Pacific/Honolulu"),
    daylight("(GMT-09:00) Alaska", -540, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2), "America/Anchorage"),
    daylight("(GMT-08:00) Pacific Time (US & Canada)", -480, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2),
             "America/Los_Angeles"),
    daylight("(GMT-08:00) Tijuana, Baja California", -480, onWeekday(4, 1, kSun, 2), onWeekday(10, kLast, kSun, 2),
             "America/Tijuana"),
    daylight("(GMT-07:00) Chihuahua, La Paz, Mazatlan - Old", -420, onWeekday(4, 1, kSun, 2),
             onWeekday(10, kLast, kSun, 2), "America/Mazatlan"),
    daylight("(GMT-07:00) Mountain Time (US & Canada)", -420, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2),
             "America/Denver"),
    daylight("(GMT-07:00) Chihuahua, La Paz, Mazatlan - New", -420, onWeekday(4, 1, kSun, 2),
             onWeekday(10, kLast, kSun, 2), "America/Chihuahua"),
    plain("(GMT-07:00) Arizona", -420, "America/Phoenix"),
    plain("(GMT-06:00) Saskatchewan", -360, "America/Regina"),
    plain("(GMT-06:00) Central America", -360, "America/Guatemala"),
    daylight("(GMT-06:00) Central Time (US & Canada)", -360, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2),
             "America/Chicago"),
    daylight("(GMT-06:00) Guadalajara, Mexico City, Monterrey-New", -360, onWeekday(4, 1, kSun, 2),
             onWeekday(10, kLast, kSun, 2), "America/Mexico_City"),
    daylight("(GMT-06:00) Guadalajara, Mexico City, Monterrey-Old", -360, onWeekday(4, 1, kSun, 2),
             onWeekday(10, kLast, kSun, 2), "America/Monterrey"),
    daylight("(GMT-05:00) Eastern Time (US & Canada)", -300, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2),
             "America/New_York"),
    plain("(GMT-05:00) Bogota, Lima, Quito, Rio Branco", -300, "America/Bogota"),
    plain("(GMT-05:00) Indiana (East)", -300, "America/Indiana/Indianapolis"),
    daylight("(GMT-04:00) Atlantic Time (Canada)", -240, onWeekday(3, 2, kSun, 2), onWeekday(11, 1, kSun, 2),
             "America/Halifax"),
    plain("(GMT-04:00) Manaus", -240, "America/Manaus"),
    daylight("(GMT-04:00) Santiago", -240, onWeekday(10, 2, kSun, 0), onWeekday(3, 2, kSun, 0), "America/Santiago"),
    plain("(GMT-04:00) Caracas, La Paz", -240, "America/Caracas"),
    daylight("(GMT-03:30) Newfoundland", -210, onWeekday(3, 2, kSun, 0), onWeekday(11, 1, kSun, 0),
             "America/St_Johns"),
    daylight("(GMT-03:00) Brasilia", -180, onWeekday(11, 1, kSun, 0), onWeekday(2, 3, kSun, 0), "America/Sao_Paulo"),
    daylight("(GMT-03:00) Greenland", -180, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 2),
             "America/Nuuk"),
    daylight("(GMT-03:00) Montevideo", -180, onWeekday(10, 1, kSun, 2), onWeekday(3, 2, kSun, 2),
             "America/Montevideo"),
    plain("(GMT-03:00) Buenos Aires, Georgetown", -180, "America/Argentina/Buenos_Aires"),
    daylight("(GMT-02:00) Mid-Atlantic", -120, onWeekday(3, 1, kSun, 2), onWeekday(9, 1, kSun, 2),
             "Atlantic/South_Georgia"),
    daylight("(GMT-01:00) Azores", -60, onWeekday(3, kLast, kSun, 0), onWeekday(10, kLast, kSun, 0),
             "Atlantic/Azores"),
    plain("(GMT-01:00) Cape Verde Is.", -60, "Atlantic/Cape_Verde"),
    daylight("(GMT)Greenwich Mean Time : Dublin,Edinburgh,Lisbon,London", 0, onWeekday(3, kLast, kSun, 1),
             onWeekday(10, kLast, kSun, 2), "Europe/London"),
    plain("(GMT) Casablanca, Monrovia, Reykjavik", 0, "Atlantic/Reykjavik"),
    daylight("(GMT+01:00) Belgrade,Bratislava,Budapest,Ljubljana,Prague", 60, onWeekday(3, kLast, kSun, 2),
             onWeekday(10, kLast, kSun, 3), "Europe/Budapest"),
    daylight("(GMT+01:00) Sarajevo, Skopje, Warsaw, Zagreb", 60, onWeekday(3, kLast, kSun, 2),
             onWeekday(10, kLast, kSun, 3), "Europe/Warsaw"),
    daylight("(GMT+01:00) Brussels, Copenhagen, Madrid, Paris", 60, onWeekday(3, kLast, kSun, 2),
             onWeekday(10, kLast, kSun, 3), "Europe/Paris"),
    plain("(GMT+01:00) West Central Africa", 60, "Africa/Lagos"),
    daylight("(GMT+01:00)Amsterdam,Berlin,Bern,Rome,Stockholm,Vienna", 60, onWeekday(3, kLast, kSun, 2),
             onWeekday(10, kLast, kSun, 3), "Europe/Berlin"),
    daylight("(GMT+02:00) Minsk", 120, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3), "Europe/Minsk"),
    daylight("(GMT+02:00) Cairo", 120, onWeekday(4, kLast, kThu, 24), onWeekday(9, kLast, kThu, 24), "Africa/Cairo"),
    daylight("(GMT+02:00) Helsinki,Kyiv,Riga,Sofia,Tallinn,Vilnius", 120, onWeekday(3, kLast, kSun, 3),
             onWeekday(10, kLast, kSun, 3), "Europe/Helsinki"),
    daylight("(GMT+02:00) Athens, Bucharest, Istanbul", 120, onWeekday(3, kLast, kSun, 3),
             onWeekday(10, kLast, kSun, 4), "Europe/Athens"),
    daylight("(GMT+02:00) Jerusalem", 120, onWeekday(3, kLast, kFri, 2), onWeekday(10, 1, kSun, 2), "Asia/Jerusalem"),
    daylight("(GMT+02:00) Amman", 120, onWeekday(3, kLast, kThu, 0), onWeekday(10, kLast, kFri, 1), "Asia/Amman"),
    daylight("(GMT+02:00) Beirut", 120, onWeekday(3, kLast, kSun, 0), onWeekday(10, kLast, kSun, 0), "Asia/Beirut"),
    daylight("(GMT+02:00) Windhoek", 120, onWeekday(9, 1, kSun, 2), onWeekday(4, 1, kSun, 2), "Africa/Windhoek"),
    plain("(GMT+02:00) Harare, Pretoria", 120, "Africa/Johannesburg"),
    plain("(GMT+03:00) Kuwait, Riyadh", 180, "Asia/Riyadh"),
    daylight("(GMT+03:00) Baghdad", 180, onDay(4, 1, 3), onDay(10, 1, 4), "Asia/Baghdad"),
    plain("(GMT+03:00) Nairobi", 180, "Africa/Nairobi"),
    plain("(GMT+03:00) Tbilisi", 180, "Asia/Tbilisi"),
    daylight("(GMT+03:00) Moscow, St. Petersburg, Volgograd", 180, onWeekday(3, kLast, kSun, 2),
             onWeekday(10, kLast, kSun, 3), "Europe/Moscow"),
    plain("(GMT+03:30) Tehran", 210, "Asia/Tehran"),
    plain("(GMT+04:00) Abu Dhabi, Muscat", 240, "Asia/Dubai"),
    daylight("(GMT+04:00) Baku", 240, onWeekday(3, kLast, kSun, 4), onWeekday(10, kLast, kSun, 5), "Asia/Baku"),
    daylight("(GMT+04:00) Yerevan", 240, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3), "Asia/Yerevan"),
    plain("(GMT+04:30) Kabul", 270, "Asia/Kabul"),
    daylight("(GMT+05:00) Ekaterinburg", 300, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3),
             "Asia/Yekaterinburg"),
    plain("(GMT+05:00) Islamabad, Karachi, Tashkent", 300, "Asia/Karachi"),
    plain("(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi", 330, "Asia/Kolkata"),
    plain("(GMT+05:30) Sri Jayawardenepura", 330, "Asia/Colombo"),
    plain("(GMT+05:45) Kathmandu", 345, "Asia/Kathmandu"),
    plain("(GMT+06:00) Astana, Dhaka", 360, "Asia/Dhaka"),
    daylight("(GMT+06:00) Almaty, Novosibirsk", 360, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3),
             "Asia/Almaty"),
    plain("(GMT+06:30) Yangon (Rangoon)", 390, "Asia/Yangon"),
    daylight("(GMT+07:00) Krasnoyarsk", 420, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3),
             "Asia/Krasnoyarsk"),
    plain("(GMT+07:00) Bangkok, Hanoi, Jakarta", 420, "Asia/Bangkok"),
    plain("(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi", 480, "Asia/Shanghai"),
    plain("(GMT+08:00) Kuala Lumpur, Singapore", 480, "Asia/Singapore"),
    daylight("(GMT+08:00) Irkutsk, Ulaan Bataar", 480, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3),
             "Asia/Irkutsk"),
    plain("(GMT+08:00) Taipei", 480, "Asia/Taipei"),
    daylight("(GMT+08:00) Perth", 480, onWeekday(10, kLast, kSun, 2), onWeekday(3, kLast, kSun, 3), "Australia/Perth"),
    plain("(GMT+09:00) Seoul", 540, "Asia/Seoul"),
    plain("(GMT+09:00) Osaka, Sapporo, Tokyo", 540, "Asia/Tokyo"),
    daylight("(GMT+09:00) Yakutsk", 540, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3), "Asia/Yakutsk"),
    plain("(GMT+09:30) Darwin", 570, "Australia/Darwin"),
    daylight("(GMT+09:30) Adelaide", 570, onWeekday(10, 1, kSun, 2), onWeekday(4, 1, kSun, 3), "Australia/Adelaide"),
    daylight("(GMT+10:00) Canberra, Melbourne, Sydney", 600, onWeekday(10, 1, kSun, 2), onWeekday(4, 1, kSun, 3),
             "Australia/Sydney"),
    plain("(GMT+10:00) Brisbane", 600, "Australia/Brisbane"),
    daylight("(GMT+10:00) Hobart", 600, onWeekday(10, 1, kSun, 2), onWeekday(4, 1, kSun, 3), "Australia/Hobart"),
    daylight("(GMT+10:00) Vladivostok", 600, onWeekday(3, kLast, kSun, 2), onWeekday(10, kLast, kSun, 3),
             "Asia/Vladivostok"),
    plain("(GMT+10:00) Guam, Port Moresby", 600, "Pacific/Port_Moresby"),
    plain("(GMT+11:00) Magadan, Solomon Is., New Caledonia", 660, "Pacific/Guadalcanal"),
    plain("(GMT+12:00) Fiji, Kamchatka, Marshall Is.", 720, "Pacific/Fiji"),
    daylight("(GMT+12:00) Auckland, Wellington", 720, onWeekday(10, 1, kSun, 2), onWeekday(4, 1, kSun, 3),
             "Pacific/Auckland"),
    plain("(GMT+13:00) Nuku'alofa", 780, "Pacific/Tongatapu"),
}};

} // namespace

// The whole table as a read-only view over static storage, so the span stays valid for the life of
// the program and its size is kZoneCount.
std::span<const TimeZoneRow> TimeZoneTable::rows()
{
    return kRows;
}

const TimeZoneRow* TimeZoneTable::row(std::size_t index)
{
    // Bounds-checked access: any index of kRows.size() or more yields nullptr instead of reading
    // past the array, so callers must test the pointer before use.
    return index < kRows.size() ? &kRows[index] : nullptr;
}

// A linear scan in table order that returns the first match, so a bias shared by several rows
// resolves to the earliest one. For example, -480 gives 4 (Pacific Time, not Tijuana at 5) and 0
// gives 30 (the London row). A bias that no row has, such as 123, yields nullopt.
std::optional<std::size_t> TimeZoneTable::indexForBias(int biasMinutes)
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].biasMinutes == biasMinutes)
            return i;
    return std::nullopt;
}

recordertime::ZoneRules TimeZoneTable::rulesFor(const TimeZoneRow& row, bool daylightSaving)
{
    // Daylight saving is on only when the page asks for it and the row has a rule. For a plain
    // row, value_or hands ZoneRules a default DaylightRule that always goes with a false flag. The
    // shift is kDaylightShiftMinutes, the same 60 for every row.
    return recordertime::ZoneRules(row.biasMinutes, daylightSaving && row.rule.has_value(),
                                   row.rule.value_or(DaylightRule{}), kDaylightShiftMinutes);
}

recordertime::CalendarTime TimeZoneTable::shownTime(const TimeZoneRow& row, bool daylightSaving,
                                                    const recordertime::CalendarTime& baseTime)
{
    // Builds fresh rules on each call and keeps only the time from toDisplayTime's result,
    // dropping whether daylight saving applied. For example, with the Eastern row (bias -300) and
    // daylight off, a base time of 12:00 shows as 07:00.
    return rulesFor(row, daylightSaving).toDisplayTime(baseTime).time;
}

recordertime::CalendarTime TimeZoneTable::baseTime(const TimeZoneRow& row, bool daylightSaving,
                                                   const recordertime::CalendarTime& shownTime)
{
    // The inverse of shownTime, again with fresh rules on each call. kSetupPageBackReading and
    // RepeatedHour::AsStandard fix how shown times that are ambiguous around a transition are read
    // back.
    return rulesFor(row, daylightSaving)
        .toBaseTime(shownTime, recordertime::kSetupPageBackReading, recordertime::RepeatedHour::AsStandard);
}

} // namespace vordel::remotesetup
