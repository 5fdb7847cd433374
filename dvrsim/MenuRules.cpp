/*
 * Builds the default bytes of every menu section for a recorder profile, and checks incoming
 * section bytes against the ranges the recorder accepts. defaultMenuSections calls one builder per
 * section and collects the results in a SectionMap. menuSectionError first checks the section
 * number and its exact size, then hands the bytes to a per-section checker that reports the first
 * refused value as text, or returns empty. The record and system checkers take the stored section
 * and let an out-of-range value through when the recorder already holds the same bytes at that
 * offset. cameraTitlesOf reads the titles back out of the channel section.
 */
#include "dvrsim/MenuRules.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "dvrsim/CalendarMath.h"
#include "dvrsim/MenuLayout.h"

#include <algorithm>
#include <cstdio>

namespace dvrsim {
namespace {

using namespace menu;

// All sixteen entries are written whatever the profile's channel count, so a 4-channel recorder
// still carries full defaults for the unused entries.
std::vector<std::uint8_t> channelSection()
{
    // Every byte not set below stays zero.
    std::vector<std::uint8_t> bytes(*sectionSize(kChannelSetup), 0);
    for (std::size_t n = 0; n < kMaxChannels; ++n) {
        std::uint8_t* e = bytes.data() + n * kChannelEntrySize;
        e[0] = static_cast<std::uint8_t>(n);
        char title[16];
        // Gives "CAMERA 1" through "CAMERA 16".
        std::snprintf(title, sizeof title, "CAMERA %zu", n + 1);
        // The copy is capped at 13 characters into a zeroed buffer, so a zero byte always follows
        // the title within the 14 bytes that cameraTitlesOf reads.
        std::copy_n(title, std::min<std::size_t>(std::char_traits<char>::length(title), 13), e + 2);
        e[30] = 1;       // shown live
        e[31] = 1;       // recording
        // Sets bytes 41 to 44.
        std::fill(e + 41, e + 45, 128);  // brightness, contrast, colour, hue: middle
        e[49] = 5;       // motion sensitivity
        e[50] = 1;
        // Sets the 24 bytes from 57 to 80.
        std::fill(e + 57, e + 81, 0xFF);  // whole picture watched for motion
        e[85] = 0;       // event popup off
        e[86] = 1;
        e[87] = 1;
        e[88] = 5;       // dwell seconds
        e[105] = 0;      // relay off
        e[106] = 0;      // NORMAL OPEN
        e[107] = 5;      // alarm duration seconds
    }
    // These defaults pass channelError: every flag is 0 or 1, the dwell of 5 is within 1..99, the
    // input type is 0, and the duration of 5 is within 5..99.
    return bytes;
}

// Writes four groups, the most recordConfigError ever checks.
std::vector<std::uint8_t> recordConfigSection(bool pal)
{
    std::vector<std::uint8_t> bytes(*sectionSize(kRecordConfig), 0);
    for (std::size_t g = 0; g < 4; ++g) {
        std::uint8_t* e = bytes.data() + g * kRecordGroupSize;
        e[1] = 1;
        e[2] = 3;                  // HIGH
        // Index 3 of the standard's five rates, so it is always one of the rates recordConfigError
        // accepts.
        e[3] = frameRates(pal)[3];  // 15 or 12 frames per second
        e[4] = 1;
    }
    return bytes;
}

// Each channel entry gets mode 3 in the 168 hour bytes that follow its first byte; that first byte
// stays zero.
std::vector<std::uint8_t> scheduleSection()
{
    std::vector<std::uint8_t> bytes(*sectionSize(kSchedule), 0);
    for (std::size_t n = 0; n < kMaxChannels; ++n)
        std::fill_n(bytes.data() + n * kScheduleEntrySize + 1, 168, 3);  // alarm + continuous
    return bytes;
}

// Writes two holidays: entry 0 gets the given year with month 1 and day 1, and entry 1 gets month
// 12 and day 25. holidayError reads these same offsets (year as u16 at 1, month at 3, day at 4)
// and stops at the first entry in which any of them is zero.
std::vector<std::uint8_t> holidaySection(std::uint16_t year)
{
    vordel::ByteWriter out(*sectionSize(kHoliday));
    out.u16(1, year).u8(3, 1).u8(4, 1);
    out.u16(kHolidayEntrySize + 1, year).u8(kHolidayEntrySize + 3, 12).u8(kHolidayEntrySize + 4, 25);
    return out.take();
}

// Names go at offset 2 of each 44-byte entry: index 0 is ADMIN, 1 to 3 are MANAGER1 to MANAGER3,
// and 4 to 9 are USER1 to USER6 (for example k = 9 gives USER6). No password bytes are written,
// and userError accepts a password made only of zero bytes.
std::vector<std::uint8_t> userSection()
{
    vordel::ByteWriter out(*sectionSize(kUsers));
    for (std::size_t k = 0; k < kUserCount; ++k) {
        char name[12];
        if (k == 0)
            std::snprintf(name, sizeof name, "ADMIN");
        else if (k <= 3)
            std::snprintf(name, sizeof name, "MANAGER%zu", k);
        else
            std::snprintf(name, sizeof name, "USER%zu", k - 3);
        out.text(k * kUserEntrySize + 2, name, 10);
    }
    return out.take();
}

std::vector<std::uint8_t> systemSection()
{
    vordel::ByteWriter out(*sectionSize(kSystem));
    // The four intervals at 18 to 21 and the buzzer flags at 22 to 25 all fall in the ranges
    // systemError checks.
    out.u8(18, 3).u8(19, 3).u8(20, 3).u8(21, 1);
    out.u8(22, 1).u8(23, 1).u8(24, 1).u8(25, 1);
    // 60 is one of the five menu time-outs systemError accepts.
    out.u16(30, 60);
    return out.take();
}

std::vector<std::uint8_t> dateTimeSection(const MenuProfile& profile)
{
    vordel::ByteWriter out(*sectionSize(kDateTime));
    // This is the layout that dateTimeError and Recorder::applyDateTimeSection read: the bias as
    // 32 bits at offset 1, the index at 5, and the flag at 6.
    out.i32(1, profile.zoneMinutes).u8(5, profile.zoneIndex).u8(6, profile.dstEnabled ? 1 : 0);
    return out.take();
}

std::string at(const char* what, std::size_t index, int value)
{
    // Gives messages such as "alarm duration of entry 3 is 2".
    return std::string(what) + " of entry " + std::to_string(index) + " is " + std::to_string(value);
}

bool isFlag(std::uint8_t value)
{
    return value <= 1;
}

bool inRange(int value, int low, int high)
{
    // Both bounds are inclusive, so inRange(5, 5, 99) is true.
    return value >= low && value <= high;
}

std::string channelError(std::span<const std::uint8_t> bytes, std::uint32_t channels)
{
    // Only the first min(channels, 16) entries are checked, and the checks run in the order below,
    // so the first failing entry and field decides the message.
    for (std::size_t n = 0; n < channels && n < kMaxChannels; ++n) {
        const std::uint8_t* e = bytes.data() + n * kChannelEntrySize;
        for (std::size_t flag : {30u, 31u, 85u, 86u, 87u, 105u})
            if (!isFlag(e[flag]))
                return at(("flag at " + std::to_string(flag)).c_str(), n, e[flag]);
        if (!inRange(e[88], 1, 99))
            return at("popup dwell time", n, e[88]);
        if (e[106] > 2)
            return at("alarm input type", n, e[106]);
        if (!inRange(e[107], 5, 99))
            return at("alarm duration", n, e[107]);
    }
    return {};
}

// True when `stored` holds a section of the same size with the same bytes at [offset, offset + width).
bool heldAsStored(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> stored, std::size_t offset,
                  std::size_t width)
{
    // An empty stored span never matches a section of nonzero size, so without a stored section
    // every out-of-range value is refused. The offset + width test keeps the comparison inside the
    // section.
    return stored.size() == bytes.size() && offset + width <= bytes.size()
        && std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + width),
                      stored.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string recordConfigError(std::span<const std::uint8_t> bytes, const MenuProfile& profile,
                              std::span<const std::uint8_t> stored)
{
    const auto rates = frameRates(profile.pal);
    // The number of groups checked is channels / 4, capped at 4: 4 channels check 1 group, 8 check
    // 2 and 16 check 4. Groups beyond that pass unchecked.
    for (std::size_t g = 0; g < profile.channels / 4 && g < 4; ++g) {
        const std::uint8_t* e = bytes.data() + g * kRecordGroupSize;
        // A quality outside 2..4 passes only when the stored section holds the same byte.
        if (!inRange(e[2], 2, 4) && !heldAsStored(bytes, stored, g * kRecordGroupSize + 2, 1))
            return at("recording quality", g, e[2]);
        // The rate has no stored exception. It must be one of the five rates of the profile's
        // video standard, so a PAL rate sent to an NTSC profile is refused.
        if (std::find(rates.begin(), rates.end(), e[3]) == rates.end())
            return at("recording rate", g, e[3]);
    }
    return {};
}

// A schedule hour holds one mode byte and the recorder keeps whatever it
// holds: codes 0..7 combine continuous, alarm and motion recording, and codes
// above 7 are stored as they are (the setup tool shows them in a colour of
// their own and sends them back unchanged). So no schedule is refused.
std::string scheduleError(std::span<const std::uint8_t>, std::uint32_t)
{
    return {};
}

std::string holidayError(std::span<const std::uint8_t> bytes)
{
    vordel::ByteReader in(bytes);
    // Entries are read in order, and the first one with a zero year, month or day ends the check,
    // so entries after a blank one are never examined.
    for (std::size_t k = 0; k < kHolidayCount; ++k) {
        const std::size_t base = k * kHolidayEntrySize;
        const int year = in.u16(base + 1);
        const int month = in.u8(base + 3);
        const int day = in.u8(base + 4);
        if (year == 0 || month == 0 || day == 0)
            return {};  // the list ends here; the rest is not read
        if (month > 12)
            return at("holiday month", k, month);
        // Days are measured against the month length for that year, so 29 in February is refused
        // in any year where daysInMonth gives 28.
        if (day > calendar::daysInMonth(year, month))
            return at("holiday day", k, day);
    }
    return {};
}

std::string userError(std::span<const std::uint8_t> bytes)
{
    for (std::size_t k = 0; k < kUserCount; ++k) {
        // Each password takes 10 bytes at offset 14 of its entry. It must be digits followed only
        // by zero padding: "12" plus zeros passes, a digit after a zero fails, and an all-zero
        // password passes.
        const std::uint8_t* password = bytes.data() + k * kUserEntrySize + 14;
        bool ended = false;
        for (std::size_t i = 0; i < 10; ++i) {
            if (password[i] == 0)
                ended = true;
            else if (ended || password[i] < '0' || password[i] > '9')
                return "password of entry " + std::to_string(k) + " is not digits";
        }
    }
    return {};
}

std::string serialError(std::span<const std::uint8_t> bytes)
{
    // The only baud-rate codes accepted; any other value at byte 1 is refused.
    static constexpr std::uint8_t kBauds[] = {4, 6, 7, 8, 9};
    if (std::find(std::begin(kBauds), std::end(kBauds), bytes[1]) == std::end(kBauds))
        return "baud-rate code is " + std::to_string(bytes[1]);
    // Upper limits for bytes 2 to 5. The default {8, 4, 3, 0, 2, ...} sits within every limit.
    if (bytes[2] > 3 || bytes[3] > 2 || bytes[4] > 2 || bytes[5] > 2)
        return "serial line setting out of range";
    return {};
}

std::string systemError(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> stored)
{
    static const char* const kIntervals[] = {"sequence interval", "PIP interval", "spot interval",
                                             "event update time"};
    // Bytes 18 to 21 are checked in the order of kIntervals, which gives each message its name.
    for (std::size_t i = 0; i < 4; ++i)
        if (!inRange(bytes[18 + i], 1, 99))
            return std::string(kIntervals[i]) + " is " + std::to_string(bytes[18 + i]);
    for (std::size_t i = 22; i <= 25; ++i)
        if (!isFlag(bytes[i]))
            return "buzzer flag at " + std::to_string(i) + " is " + std::to_string(bytes[i]);
    const std::uint16_t timeout = vordel::getU16(bytes.data() + 30);
    // Any other time-out passes only when the stored section holds the same two bytes at offset
    // 30.
    const bool listed = timeout == 10 || timeout == 30 || timeout == 60 || timeout == 180 || timeout == 300;
    if (!listed && !heldAsStored(bytes, stored, 30, 2))
        return "menu time-out is " + std::to_string(timeout);
    return {};
}

std::string dateTimeError(std::span<const std::uint8_t> bytes)
{
    // The bytes are read as unsigned and cast to signed, so a bias stored in two's complement,
    // such as -300, comes back negative before the range check.
    const auto bias = static_cast<std::int32_t>(vordel::getU32(bytes.data() + 1));
    if (!inRange(bias, -720, 780))
        return "time-zone bias is " + std::to_string(bias);
    if (bytes[5] > 84)
        return "time-zone index is " + std::to_string(bytes[5]);
    if (!isFlag(bytes[6]))
        return "daylight-saving flag is " + std::to_string(bytes[6]);
    return {};
}

std::string audioError(std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 1; i <= 17; ++i) {
        // Each of bytes 1 to 17 is read as a signed level, so 0xF0 becomes -16 and 0x80 becomes
        // -128, which is refused.
        const int level = static_cast<std::int8_t>(bytes[i]);
        if (!inRange(level, -116, 54))
            return "audio level at " + std::to_string(i) + " is " + std::to_string(level);
    }
    if (!isFlag(bytes[19]))
        return "microphone mute is " + std::to_string(bytes[19]);
    // The two 32-bit masks at 21 and 25 may use only their low 8 bits. For example, 0x100 in
    // either one is refused.
    if ((vordel::getU32(bytes.data() + 21) | vordel::getU32(bytes.data() + 25)) & ~0xFFu)
        return "mute mask names a channel above 8";
    return {};
}

} // namespace

SectionMap defaultMenuSections(const MenuProfile& profile)
{
    SectionMap sections;
    sections[kChannelSetup] = channelSection();
    // The overwrite section is four bytes that hold the value 1.
    sections[kOverwrite] = vordel::ByteWriter(4).u32(0, 1).buffer();
    sections[kRecordConfig] = recordConfigSection(profile.pal);
    sections[kSchedule] = scheduleSection();
    sections[kHoliday] = holidaySection(profile.holidayYear);
    sections[kUsers] = userSection();
    // The serial section is given as literal bytes that pass serialError.
    sections[kSerial] = {8, 4, 3, 0, 2, 0, 0, 0};
    sections[kSystem] = systemSection();
    sections[kDateTime] = dateTimeSection(profile);
    // An all-zero audio section passes audioError: every level reads 0, mute is 0 and both masks
    // are 0.
    sections[kAudio] = std::vector<std::uint8_t>(*sectionSize(kAudio), 0);
    return sections;
}

std::string menuSectionError(std::uint32_t section, std::span<const std::uint8_t> bytes, const MenuProfile& profile,
                             std::span<const std::uint8_t> stored)
{
    // Unknown numbers and wrong sizes are refused here, before any checker runs, so each checker
    // can index its fixed offsets without bounds checks.
    const auto size = sectionSize(section);
    if (!size)
        return "section " + std::to_string(section) + " does not exist";
    if (bytes.size() != *size)
        return "section " + std::to_string(section) + " has " + std::to_string(bytes.size()) + " bytes, not "
            + std::to_string(*size);
    switch (section) {
    case kChannelSetup: return channelError(bytes, profile.channels);
    // The whole section is one 32-bit switch that must be 0 or 1.
    case kOverwrite: return vordel::getU32(bytes.data()) <= 1 ? std::string() : "overwrite switch is not 0 or 1";
    case kRecordConfig: return recordConfigError(bytes, profile, stored);
    case kSchedule: return scheduleError(bytes, profile.channels);
    case kHoliday: return holidayError(bytes);
    case kUsers: return userError(bytes);
    case kSerial: return serialError(bytes);
    case kSystem: return systemError(bytes, stored);
    case kDateTime: return dateTimeError(bytes);
    case kAudio: return audioError(bytes);
    // A section number that has a size but no case here passes unchecked.
    default: return {};
    }
}

std::vector<std::string> cameraTitlesOf(std::span<const std::uint8_t> channelSection, std::uint32_t channels)
{
    std::vector<std::string> titles;
    vordel::ByteReader in(channelSection);
    // One title per camera, up to 16, read from the 14 bytes at offset 2 of each entry.
    for (std::size_t n = 0; n < channels && n < kMaxChannels; ++n)
        titles.push_back(in.text(n * kChannelEntrySize + 2, 14));
    return titles;
}

} // namespace dvrsim
