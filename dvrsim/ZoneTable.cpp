/*
 * Lists the recorder's 85 time zones as fixed rows and answers two lookups over them. zoneEntry
 * turns one row into a ZoneEntry. zoneIndexForBias searches the rows in order for a bias. Rows are
 * built at compile time by four helpers: none() for zones without daylight saving, and rule() with
 * two edges made by wk() or fixedDay(). The row position is the zone index that both functions
 * use, so reordering or inserting rows changes the meaning of every stored index.
 */
#include "dvrsim/ZoneTable.h"

#include <array>

namespace dvrsim {
namespace {

// Week number 5. The rows pass it to wk() for edges on the final weekday of a month, and no row
// uses a week above it.
constexpr std::uint8_t kLast = 5;
// Weekdays count from 0 for Sunday, so Thursday is 4 and Friday is 5.
constexpr std::uint8_t kSun = 0;
constexpr std::uint8_t kThu = 4;
constexpr std::uint8_t kFri = 5;

// One table row: the bias in minutes, whether the zone has a daylight-saving rule, and the two
// edges, which stay value-initialised when hasRule is false.
struct Row {
    std::int32_t bias;
    bool hasRule;
    DstEdge start;
    DstEdge end;
};

// An edge given as the nth weekday of a month at an hour, with the day-of-month field left 0.
constexpr DstEdge wk(std::uint8_t month, std::uint8_t week, std::uint8_t weekday, std::uint8_t hour)
{
    return DstEdge{month, week, weekday, 0, hour};
}

// An edge on a fixed calendar day at an hour, with the week and weekday fields left 0.
constexpr DstEdge fixedDay(std::uint8_t month, std::uint8_t day, std::uint8_t hour)
{
    return DstEdge{month, 0, 0, day, hour};
}

// A zone without daylight saving; its edges are empty and zoneEntry ignores them.
constexpr Row none(std::int32_t bias)
{
    return Row{bias, false, {}, {}};
}

// A zone whose daylight saving runs from `start` to `end`; in several rows (Santiago, Perth,
// Auckland) the start month comes after the end month.
constexpr Row rule(std::int32_t bias, DstEdge start, DstEdge end)
{
    return Row{bias, true, start, end};
}

// There are 85 rows, indexes 0 to 84, and their order is the zone index. Several rows repeat the
// same bias, sometimes with and sometimes without a rule, which is why zoneIndexForBias needs its
// wantRule tie-break. The Cairo row uses hour 24, so edge hours here are not limited to 0..23.
const std::array<Row, kZoneCount> kRows = {{
    none(-720),                                                       // 0 International Date Line West
    none(-660),                                                       // 1 Midway Island, Samoa
    none(-600),                                                       // 2 Hawaii
    rule(-540, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 3 Alaska
    rule(-480, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 4 Pacific Time
    rule(-480, wk(4, 1, kSun, 2), wk(10, kLast, kSun, 2)),            // 5 Tijuana
    rule(-420, wk(4, 1, kSun, 2), wk(10, kLast, kSun, 2)),            // 6 Chihuahua - Old
    rule(-420, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 7 Mountain Time
    rule(-420, wk(4, 1, kSun, 2), wk(10, kLast, kSun, 2)),            // 8 Chihuahua - New
    none(-420),                                                       // 9 Arizona
    none(-360),                                                       // 10 Saskatchewan
    none(-360),                                                       // 11 Central America
    rule(-360, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 12 Central Time
    rule(-360, wk(4, 1, kSun, 2), wk(10, kLast, kSun, 2)),            // 13 Guadalajara - New
    rule(-360, wk(4, 1, kSun, 2), wk(10, kLast, kSun, 2)),            // 14 Guadalajara - Old
    rule(-300, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 15 Eastern Time
    none(-300),                                                       // 16 Bogota
    none(-300),                                                       // 17 Indiana (East)
    rule(-240, wk(3, 2, kSun, 2), wk(11, 1, kSun, 2)),                // 18 Atlantic Time
    none(-240),                                                       // 19 Manaus
    rule(-240, wk(10, 2, kSun, 0), wk(3, 2, kSun, 0)),                // 20 Santiago
    none(-240),                                                       // 21 Caracas
    rule(-210, wk(3, 2, kSun, 0), wk(11, 1, kSun, 0)),                // 22 Newfoundland
    rule(-180, wk(11, 1, kSun, 0), wk(2, 3, kSun, 0)),                // 23 Brasilia
    rule(-180, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 2)),        // 24 Greenland
    rule(-180, wk(10, 1, kSun, 2), wk(3, 2, kSun, 2)),                // 25 Montevideo
    none(-180),                                                       // 26 Buenos Aires
    rule(-120, wk(3, 1, kSun, 2), wk(9, 1, kSun, 2)),                 // 27 Mid-Atlantic
    rule(-60, wk(3, kLast, kSun, 0), wk(10, kLast, kSun, 0)),         // 28 Azores
    none(-60),                                                        // 29 Cape Verde Is.
    rule(0, wk(3, kLast, kSun, 1), wk(10, kLast, kSun, 2)),           // 30 Greenwich Mean Time
    none(0),                                                          // 31 Casablanca
    rule(60, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),          // 32 Belgrade
    rule(60, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),          // 33 Sarajevo
    rule(60, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),          // 34 Brussels
    none(60),                                                         // 35 West Central Africa
    rule(60, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),          // 36 Amsterdam
    rule(120, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 37 Minsk
    rule(120, wk(4, kLast, kThu, 24), wk(9, kLast, kThu, 24)),        // 38 Cairo
    rule(120, wk(3, kLast, kSun, 3), wk(10, kLast, kSun, 3)),         // 39 Helsinki
    rule(120, wk(3, kLast, kSun, 3), wk(10, kLast, kSun, 4)),         // 40 Athens
    rule(120, wk(3, kLast, kFri, 2), wk(10, 1, kSun, 2)),             // 41 Jerusalem
    rule(120, wk(3, kLast, kThu, 0), wk(10, kLast, kFri, 1)),         // 42 Amman
    rule(120, wk(3, kLast, kSun, 0), wk(10, kLast, kSun, 0)),         // 43 Beirut
    rule(120, wk(9, 1, kSun, 2), wk(4, 1, kSun, 2)),                  // 44 Windhoek
    none(120),                                                        // 45 Harare
    none(180),                                                        // 46 Kuwait
    rule(180, fixedDay(4, 1, 3), fixedDay(10, 1, 4)),                 // 47 Baghdad
    none(180),                                                        // 48 Nairobi
    none(180),                                                        // 49 Tbilisi
    rule(180, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 50 Moscow
    none(210),                                                        // 51 Tehran
    none(240),                                                        // 52 Abu Dhabi
    rule(240, wk(3, kLast, kSun, 4), wk(10, kLast, kSun, 5)),         // 53 Baku
    rule(240, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 54 Yerevan
    none(270),                                                        // 55 Kabul
    rule(300, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 56 Ekaterinburg
    none(300),                                                        // 57 Islamabad
    none(330),                                                        // 58 Chennai
    none(330),                                                        // 59 Sri Jayawardenepura
    none(345),                                                        // 60 Kathmandu
    none(360),                                                        // 61 Astana
    rule(360, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 62 Almaty
    none(390),                                                        // 63 Yangon
    rule(420, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 64 Krasnoyarsk
    none(420),                                                        // 65 Bangkok
    none(480),                                                        // 66 Beijing
    none(480),                                                        // 67 Kuala Lumpur
    rule(480, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 68 Irkutsk
    none(480),                                                        // 69 Taipei
    rule(480, wk(10, kLast, kSun, 2), wk(3, kLast, kSun, 3)),         // 70 Perth
    none(540),                                                        // 71 Seoul
    none(540),                                                        // 72 Osaka
    rule(540, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 73 Yakutsk
    none(570),                                                        // 74 Darwin
    rule(570, wk(10, 1, kSun, 2), wk(4, 1, kSun, 3)),                 // 75 Adelaide
    rule(600, wk(10, 1, kSun, 2), wk(4, 1, kSun, 3)),                 // 76 Canberra
    none(600),                                                        // 77 Brisbane
    rule(600, wk(10, 1, kSun, 2), wk(4, 1, kSun, 3)),                 // 78 Hobart
    rule(600, wk(3, kLast, kSun, 2), wk(10, kLast, kSun, 3)),         // 79 Vladivostok
    none(600),                                                        // 80 Guam
    none(660),                                                        // 81 Magadan
    none(720),                                                        // 82 Fiji
    rule(720, wk(10, 1, kSun, 2), wk(4, 1, kSun, 3)),                 // 83 Auckland
    none(780),                                                        // 84 Nuku'alofa
}};

} // namespace

std::optional<ZoneEntry> zoneEntry(std::size_t index)
{
    // Rejects an out-of-range index before the array is read; 85 or anything larger yields
    // nullopt.
    if (index >= kRows.size())
        return std::nullopt;
    const Row& row = kRows[index];
    ZoneEntry entry;
    entry.biasMinutes = row.bias;
    // Only rows built with rule() get a DstRule, and every rule gets the same 60-minute shift. For
    // other rows `rule` stays empty.
    if (row.hasRule)
        entry.rule = DstRule{row.start, row.end, 60};
    return entry;
}

// Scans every row in index order. It returns the first row whose bias matches and whose hasRule
// equals wantRule. Failing that, it returns the first row with that bias, and failing that,
// kDefaultZoneIndex.
std::uint8_t zoneIndexForBias(std::int32_t biasMinutes, bool wantRule)
{
    // Remembers the first bias match, for when no row has the wanted rule state.
    std::optional<std::uint8_t> first;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].bias != biasMinutes)
            continue;
        if (!first)
            first = static_cast<std::uint8_t>(i);
        // Example with bias 0. Row 30 has a rule and row 31 has none, so wantRule=true returns 30
        // and wantRule=false returns 31. For bias -420 with wantRule=false, rows 6 to 8 all carry
        // rules, so the scan goes on to row 9.
        if (kRows[i].hasRule == wantRule)
            return static_cast<std::uint8_t>(i);
    }
    // Example with bias 210 and wantRule=true. Only row 51 has that bias and it has no rule, so 51
    // is returned. A bias that no row has, such as 123, gives kDefaultZoneIndex, which is 31.
    return first.value_or(kDefaultZoneIndex);
}

} // namespace dvrsim
