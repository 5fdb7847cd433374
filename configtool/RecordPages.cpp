/*
 * Converts the recording pages between the recorder's section bytes and the JSON document. Each
 * decode reads a MenuSnapshot's sections into ordered JSON; each encode walks the same shape
 * through JsonField, which names a bad field, and writes into the snapshot's sections in place.
 * Encoders change a byte only where the document's value differs from the stored one, so values
 * the recorder holds outside what the document accepts survive a round trip unchanged.
 */
#include "configtool/RecordPages.h"

#include "configtool/FieldCodec.h"
#include "common/ByteWriter.h"
#include "remotesetup/menu/HolidayPageData.h"
#include "remotesetup/menu/MenuEncoding.h"
#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace vordel::configtool::recordPages {
namespace {

namespace rc = remotesetup::layout::recordConfig;
namespace sc = remotesetup::layout::schedule;
namespace enc = remotesetup::encoding;
using remotesetup::SECTION_HOLIDAY;
using remotesetup::SECTION_RECORD_CONFIG;
using remotesetup::SECTION_RECORD_OVERWRITE;
using remotesetup::SECTION_SCHEDULE;

constexpr std::array<std::string_view, 3> kQualities{"NORMAL", "HIGH", "HIGHEST"};
constexpr std::uint8_t kFirstQualityCode = 2;
constexpr std::array<std::string_view, 7> kDays{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::uint8_t kHighestScheduleCode = 7;

// Recording settings are per group of four cameras: group 0 is "1-4", group 1 is "5-8".
std::string cameraRange(std::size_t group)
{
    return std::to_string(4 * group + 1) + "-" + std::to_string(4 * group + 4);
}

// One hex digit per hour, so codes 0,0,1,... print as "001..."; a code of 16 or more has no single
// digit, so that whole day is given as a list of 24 numbers instead.
nlohmann::ordered_json dayOf(std::span<const std::uint8_t> cells)
{
    std::string text;
    for (std::uint8_t code : cells) {
        if (code >= kHexDigits.size())
            return nlohmann::ordered_json(std::vector<int>(cells.begin(), cells.end()));
        text += kHexDigits[code];
    }
    return text;
}

int hexValue(char c)
{
    // Folds a-f to upper case before the lookup; any other character gives -1.
    const auto pos = kHexDigits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// All 24 codes are parsed before any cell is compared, whichever form the day takes; a text must
// be exactly 24 digits and a list exactly 24 integers of 0..255.
void putDay(const JsonField& day, std::span<std::uint8_t> cells)
{
    std::array<std::int64_t, sc::kHours> codes{};
    if (day.json().is_string()) {
        const std::string text = day.text();
        if (text.size() != sc::kHours)
            day.fail("expected 24 hour codes, found " + std::to_string(text.size()));
        for (std::size_t h = 0; h < sc::kHours; ++h) {
            codes[h] = hexValue(text[h]);
            if (codes[h] < 0)
                day.fail(std::string("hour ") + std::to_string(h) + ": '" + text[h] + "' is not a schedule code");
        }
    } else {
        day.arraySize(sc::kHours);
        for (std::size_t h = 0; h < sc::kHours; ++h)
            codes[h] = day.element(h).integer(0, 255);
    }
    for (std::size_t h = 0; h < sc::kHours; ++h) {
        // An hour equal to the stored code is kept even above 7, so a day the recorder holds with
        // code 12 passes back unchanged; only a changed hour must be 0..7, so writing 9 fails.
        if (codes[h] == cells[h])
            continue;
        if (codes[h] > kHighestScheduleCode)
            day.fail("hour " + std::to_string(h) + ": expected a code 0..7, found " + std::to_string(codes[h]));
        cells[h] = static_cast<std::uint8_t>(codes[h]);
    }
}

std::string dateText(const remotesetup::HolidayDate& date)
{
    // The widest output, "65535-255-255", needs 14 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(date.year),
                  static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    return text;
}

remotesetup::HolidayDate parseDate(const JsonField& value)
{
    const std::string text = value.text();
    unsigned year = 0, month = 0, day = 0;
    char rest = 0;
    // The trailing %c catches extra text: a character after the day makes sscanf return 4 and the
    // value is rejected.
    if (std::sscanf(text.c_str(), "%u-%u-%u%c", &year, &month, &day, &rest) != 3 || year < 1 || year > 65535)
        value.fail("expected a date YYYY-MM-DD, found \"" + text + "\"");
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                                           std::chrono::day(day)};
    // Accepted years are 1..9999 and the three numbers must form a real calendar date, so the 31st
    // of a 30-day month or February 29 outside a leap year fails.
    if (year > 9999 || !date.ok())
        value.fail("no such date: \"" + text + "\"");
    return {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
}

} // namespace

nlohmann::ordered_json decodeRecordConfig(const MenuSnapshot& snapshot)
{
    const auto table = snapshot.section(SECTION_RECORD_CONFIG);
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (std::size_t g = 0; g < snapshot.profile.groups(); ++g) {
        // Group g's entry starts at g * kEntrySize.
        const auto entry = table.subspan(g * rc::kEntrySize, rc::kEntrySize);
        groups.push_back({{"cameras", cameraRange(g)},
                          {"quality", field::named(entry[rc::kQuality], kQualities, kFirstQualityCode)},
                          {"rate_fps", entry[rc::kRate]}});
    }
    // Any nonzero 32-bit overwrite value reads as true.
    return nlohmann::ordered_json{{"overwrite", getU32(snapshot.section(SECTION_RECORD_OVERWRITE).data()) != 0},
                          {"groups", std::move(groups)}};
}

void encodeRecordConfig(const JsonField& page, MenuSnapshot& snapshot)
{
    auto overwrite = snapshot.section(SECTION_RECORD_OVERWRITE);
    const bool on = page.member("overwrite").boolean();
    // Rewritten only when the truth value changes, so a stored nonzero value other than 1 survives
    // a document that says true.
    if (on != (getU32(overwrite.data()) != 0))
        putU32(overwrite.data(), on ? 1 : 0);

    const auto rates = enc::frameRates(snapshot.profile.videoStandard);
    auto table = snapshot.section(SECTION_RECORD_CONFIG);
    const JsonField groups = page.member("groups");
    // The document needs exactly one group per four cameras, in order; the cameras label of each
    // group must match its place.
    groups.arraySize(snapshot.profile.groups());
    for (std::size_t g = 0; g < snapshot.profile.groups(); ++g) {
        const JsonField group = groups.element(g);
        if (group.member("cameras").text() != cameraRange(g))
            group.member("cameras").fail("expected \"" + cameraRange(g) + "\" in this place");
        auto entry = table.subspan(g * rc::kEntrySize, rc::kEntrySize);
        field::putNamed(group.member("quality"), entry[rc::kQuality], kQualities, kFirstQualityCode);
        const JsonField rate = group.member("rate_fps");
        const std::int64_t fps = rate.integer(0, 255);
        // A rate equal to the stored one passes even if this video standard does not offer it;
        // only a changed rate must be in the list, which the error spells out.
        if (fps != entry[rc::kRate]) {
            if (std::find(rates.begin(), rates.end(), fps) == rates.end()) {
                std::string list;
                for (std::uint8_t r : rates)
                    list += (list.empty() ? "" : ", ") + std::to_string(r);
                rate.fail("this recorder records " + list + " frames per second, found " + std::to_string(fps));
            }
            entry[rc::kRate] = static_cast<std::uint8_t>(fps);
        }
    }
}

nlohmann::ordered_json decodeSchedule(const MenuSnapshot& snapshot)
{
    const auto table = snapshot.section(SECTION_SCHEDULE);
    nlohmann::ordered_json cameras = nlohmann::ordered_json::array();
    for (std::size_t n = 0; n < snapshot.profile.cameras(); ++n) {
        nlohmann::ordered_json camera{{"camera", n + 1}};
        // Hour h of day d for camera n lies at n * kEntrySize + kFirstCell + d * 24 + h.
        for (std::size_t d = 0; d < sc::kDays; ++d)
            camera[std::string(kDays[d])] =
                dayOf(table.subspan(n * sc::kEntrySize + sc::kFirstCell + d * sc::kHours, sc::kHours));
        cameras.push_back(std::move(camera));
    }
    // The codes text is only a legend for readers; encodeSchedule never reads it.
    return nlohmann::ordered_json{{"codes", "0 none, 1 continuous, 2 alarm, 3 alarm+continuous, 4 motion, "
                                    "5 motion+continuous, 6 alarm+motion, 7 all three"},
                          {"cameras", std::move(cameras)}};
}

void encodeSchedule(const JsonField& page, MenuSnapshot& snapshot)
{
    auto table = snapshot.section(SECTION_SCHEDULE);
    const JsonField cameras = page.member("cameras");
    cameras.arraySize(snapshot.profile.cameras());
    for (std::size_t n = 0; n < snapshot.profile.cameras(); ++n) {
        const JsonField camera = cameras.element(n);
        // integer(1, 16) rejects a number out of range before the place check.
        if (static_cast<std::size_t>(camera.member("camera").integer(1, 16)) != n + 1)
            camera.member("camera").fail("expected camera " + std::to_string(n + 1) + " in this place");
        for (std::size_t d = 0; d < sc::kDays; ++d)
            putDay(camera.member(kDays[d]),
                   table.subspan(n * sc::kEntrySize + sc::kFirstCell + d * sc::kHours, sc::kHours));
    }
}

nlohmann::ordered_json decodeHoliday(const MenuSnapshot& snapshot)
{
    remotesetup::HolidayPageData page;
    const auto table = snapshot.section(SECTION_HOLIDAY);
    // The section is copied into a HolidayPageData so its own parser yields the dates.
    std::copy(table.begin(), table.end(), page.bytes().begin());
    nlohmann::ordered_json dates = nlohmann::ordered_json::array();
    for (const remotesetup::HolidayDate& date : page.holidays())
        dates.push_back(dateText(date));
    return nlohmann::ordered_json{{"dates", std::move(dates)}};
}

void encodeHoliday(const JsonField& page, MenuSnapshot& snapshot)
{
    const JsonField dates = page.member("dates");
    const std::size_t count = dates.arraySize();
    // The count is checked before any date is parsed.
    if (count > remotesetup::HolidayPageData::kEntries)
        dates.fail("at most 100 holidays, found " + std::to_string(count));
    remotesetup::HolidayPageData table;
    auto section = snapshot.section(SECTION_HOLIDAY);
    std::copy(section.begin(), section.end(), table.bytes().begin());
    const std::vector<remotesetup::HolidayDate> stored = table.holidays();

    // The whole list is built before the section is touched, so a bad date leaves the stored table
    // as it is.
    std::vector<remotesetup::HolidayDate> list;
    for (std::size_t i = 0; i < count; ++i) {
        const JsonField date = dates.element(i);
        // A date the recorder holds in this place is taken as it is, even one no calendar has.
        if (i < stored.size() && date.json().is_string() && date.text() == dateText(stored[i]))
            list.push_back(stored[i]);
        else
            list.push_back(parseDate(date));
    }
    if (stored == list)
        return;  // the stored table, with whatever lies past its end, stays as it is
    table.setHolidays(list);
    std::copy(table.bytes().begin(), table.bytes().end(), section.begin());
}

} // namespace vordel::configtool::recordPages
