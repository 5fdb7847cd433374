/*
 * Converts the system setup pages (buzzer, intervals, date and time, accounts, audio and serial
 * port) between raw menu section bytes and JSON. Each decode function reads one section of the
 * snapshot into ordered JSON, and its encode partner walks the same JSON shape through JsonField
 * and writes bytes back into the section in place; bytes with no field are left as they were.
 * Several encoders check a value's allowed set or form only when it differs from what is already
 * stored, so a document read from the same recorder encodes back unchanged. Invalid values are
 * reported through JsonField::fail.
 */
#include "configtool/SystemPages.h"

#include "configtool/FieldCodec.h"
#include "common/ByteWriter.h"
#include "remotesetup/menu/MenuEncoding.h"
#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/menu/SerialSetup.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vordel::configtool::systemPages {
namespace {

namespace sys = remotesetup::layout::systemSetup;
namespace dt = remotesetup::layout::dateTime;
namespace us = remotesetup::layout::user;
namespace au = remotesetup::layout::audio;
namespace se = remotesetup::layout::serial;
namespace enc = remotesetup::encoding;
using remotesetup::SECTION_AUDIO;
using remotesetup::SECTION_DATE_TIME;
using remotesetup::SECTION_SERIAL;
using remotesetup::SECTION_SYSTEM;
using remotesetup::SECTION_USER;

// Buzzer keys in the order of consecutive flag bytes from sys::kBuzzerKey: "key" is at offset +0
// and "motion" at +3.
constexpr std::array<std::string_view, 4> kBuzzerKeys{"key", "video_loss", "alarm", "motion"};
// Names indexed by the stored byte for stop bits, parity and flow control, read through
// field::named and written through field::putNamed.
constexpr std::array<std::string_view, 3> kStopBits{"1", "1.5", "2"};
constexpr std::array<std::string_view, 3> kParity{"ODD", "EVEN", "NONE"};
constexpr std::array<std::string_view, 3> kFlowControl{"NONE", "SOFTWARE", "HARDWARE"};
// Pairs of stored baud code and rate; encodeSerial searches by rate and stores the code.
constexpr std::array<std::pair<std::uint8_t, std::uint32_t>, 5> kBauds{{{4, 9600}, {6, 19200}, {7, 38400},
                                                                         {8, 57600}, {9, 115200}}};

// Labels the password page gives table entries 1..9.
std::string accountLabel(std::size_t entry)
{
    // Entry 0 has no label; entries 1..3 are MANAGER1..MANAGER3 and 4..9 are USER1..USER6, so
    // entry 5 is "USER2".
    if (entry == 0)
        return {};
    return entry <= 3 ? "MANAGER" + std::to_string(entry) : "USER" + std::to_string(entry - 3);
}

std::span<std::uint8_t> userEntry(MenuSnapshot& snapshot, std::size_t entry)
{
    // Entry k occupies kEntrySize bytes starting at k * kEntrySize.
    return snapshot.section(SECTION_USER).subspan(entry * us::kEntrySize, us::kEntrySize);
}

void putLevel(const JsonField& value, std::uint8_t& stored)
{
    // The document holds the level as shown, 0..kLevelShownMax; the stored byte is that value
    // minus enc::kLevelBias, cast back to an unsigned byte.
    const std::int64_t shown = field::changedNumber(value, enc::levelShown(static_cast<std::int8_t>(stored)), 0,
                                                    enc::kLevelShownMax);
    stored = static_cast<std::uint8_t>(shown - enc::kLevelBias);
}

nlohmann::ordered_json level(std::uint8_t stored)
{
    // The byte is read as signed before being converted to its shown value.
    return enc::levelShown(static_cast<std::int8_t>(stored));
}

bool maskBit(std::span<const std::uint8_t> section, std::size_t offset, std::size_t bit)
{
    // Bit `bit` of the 32-bit mask at `offset`; channel a uses bit a, so channel 3 is bit 2.
    return (getU32(section.data() + offset) >> bit & 1u) != 0;
}

void putMaskBit(const JsonField& value, std::span<std::uint8_t> section, std::size_t offset, std::size_t bit)
{
    const std::uint32_t mask = getU32(section.data() + offset);
    const bool on = value.boolean();
    // Only that bit changes; the other channels' bits keep their values.
    putU32(section.data() + offset, on ? mask | 1u << bit : mask & ~(1u << bit));
}

} // namespace

nlohmann::ordered_json decodeBuzzer(const MenuSnapshot& snapshot)
{
    const auto section = snapshot.section(SECTION_SYSTEM);
    nlohmann::ordered_json page = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kBuzzerKeys.size(); ++i)
        page[std::string(kBuzzerKeys[i])] = field::flag(section[sys::kBuzzerKey + i]);
    return page;
}

void encodeBuzzer(const JsonField& page, MenuSnapshot& snapshot)
{
    auto section = snapshot.section(SECTION_SYSTEM);
    for (std::size_t i = 0; i < kBuzzerKeys.size(); ++i)
        field::putFlag(page.member(kBuzzerKeys[i]), section[sys::kBuzzerKey + i]);
}

nlohmann::ordered_json decodeInterval(const MenuSnapshot& snapshot)
{
    const auto section = snapshot.section(SECTION_SYSTEM);
    return nlohmann::ordered_json{{"sequence_s", section[sys::kSequenceInterval]},
                          {"pip_s", section[sys::kPipInterval]},
                          {"spot_monitor_s", section[sys::kSpotInterval]},
                          {"event_update_s", enc::updateTimeShown(section[sys::kEventUpdateTime])},
                          {"menu_timeout_s", getU16(section.data() + sys::kMenuTimeout)}};
}

void encodeInterval(const JsonField& page, MenuSnapshot& snapshot)
{
    auto section = snapshot.section(SECTION_SYSTEM);
    field::putByte(page.member("sequence_s"), section[sys::kSequenceInterval], 1, 99);
    field::putByte(page.member("pip_s"), section[sys::kPipInterval], 1, 99);
    field::putByte(page.member("spot_monitor_s"), section[sys::kSpotInterval], 1, 99);

    const JsonField update = page.member("event_update_s");
    // Accepts 10..990 seconds; only a value differing from what is stored must be a multiple of 10
    // and is converted back with updateTimeUnits.
    const std::int64_t seconds =
        field::changedNumber(update, enc::updateTimeShown(section[sys::kEventUpdateTime]), 10, 990);
    if (seconds != enc::updateTimeShown(section[sys::kEventUpdateTime])) {
        if (seconds % 10 != 0)
            update.fail("expected a multiple of 10 seconds, found " + std::to_string(seconds));
        section[sys::kEventUpdateTime] = enc::updateTimeUnits(static_cast<int>(seconds));
    }

    const JsonField timeout = page.member("menu_timeout_s");
    const std::uint16_t stored = getU16(section.data() + sys::kMenuTimeout);
    // Any 0..65535 is read, but a new value must be one of enc::kMenuTimeouts; an unchanged value
    // is kept even when it is not in that list.
    const std::int64_t wanted = timeout.integer(0, 65535);
    if (wanted != stored) {
        const auto& allowed = enc::kMenuTimeouts;
        if (std::find(allowed.begin(), allowed.end(), wanted) == allowed.end())
            timeout.fail("expected 10, 30, 60, 180 or 300, found " + std::to_string(wanted));
        putU16(section.data() + sys::kMenuTimeout, static_cast<std::uint16_t>(wanted));
    }
}

nlohmann::ordered_json decodeDateTime(const MenuSnapshot& snapshot)
{
    const auto section = snapshot.section(SECTION_DATE_TIME);
    return nlohmann::ordered_json{{"zone_index", section[dt::kZoneIndex]},
                          {"bias_minutes", static_cast<std::int32_t>(getU32(section.data() + dt::kBias))},
                          {"daylight_saving", field::flag(section[dt::kDaylightSaving])}};
}

void encodeDateTime(const JsonField& page, MenuSnapshot& snapshot)
{
    auto section = snapshot.section(SECTION_DATE_TIME);
    field::putByte(page.member("zone_index"), section[dt::kZoneIndex], 0, 84);
    const std::int64_t bias = field::changedNumber(
        page.member("bias_minutes"), static_cast<std::int32_t>(getU32(section.data() + dt::kBias)), -720, 780);
    putU32(section.data() + dt::kBias, static_cast<std::uint32_t>(static_cast<std::int32_t>(bias)));
    field::putFlag(page.member("daylight_saving"), section[dt::kDaylightSaving]);
}

nlohmann::ordered_json decodePassword(const MenuSnapshot& snapshot)
{
    const auto section = snapshot.section(SECTION_USER);
    nlohmann::ordered_json accounts = nlohmann::ordered_json::array();
    // One object per table entry; passwords appear only when the snapshot includes them.
    for (std::size_t k = 0; k < us::kEntries; ++k) {
        const auto entry = section.subspan(k * us::kEntrySize, us::kEntrySize);
        nlohmann::ordered_json account{{"entry", k}};
        if (k > 0)
            account["label"] = accountLabel(k);
        account["user_id"] = field::text(entry.subspan(us::kUserId, us::kFieldSize));
        if (snapshot.passwordsIncluded)
            account["password"] = field::text(entry.subspan(us::kPassword, us::kFieldSize));
        accounts.push_back(std::move(account));
    }
    return nlohmann::ordered_json{{"accounts", std::move(accounts)}};
}

void encodePassword(const JsonField& page, MenuSnapshot& snapshot)
{
    const JsonField accounts = page.member("accounts");
    // The array must hold exactly us::kEntries accounts, and element k must carry "entry": k.
    accounts.arraySize(us::kEntries);
    for (std::size_t k = 0; k < us::kEntries; ++k) {
        const JsonField account = accounts.element(k);
        if (static_cast<std::size_t>(account.member("entry").integer(0, 9)) != k)
            account.member("entry").fail("expected entry " + std::to_string(k) + " in this place");
        auto entry = userEntry(snapshot, k);
        field::putText(account.member("user_id"), entry.subspan(us::kUserId, us::kFieldSize), true);
        const std::optional<JsonField> password = account.optionalMember("password");
        // A document saved without passwords must not carry any; the password bytes in the
        // snapshot are then left as they were.
        if (!snapshot.passwordsIncluded) {
            if (password)
                password->fail("the document says its passwords are left out");
            continue;
        }
        if (!password)
            account.member("password");  // names the missing field
        const std::string digits = password->text();
        // The digits-only rule applies only to a changed password, so a stored value that already
        // holds other characters passes unchanged.
        if (digits != field::text(entry.subspan(us::kPassword, us::kFieldSize))
            && !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            password->fail("a password holds digits only");
        field::putText(*password, entry.subspan(us::kPassword, us::kFieldSize), true);
    }
}

void clearPasswords(MenuSnapshot& snapshot)
{
    // Does nothing without a user section; otherwise every entry's password field is zeroed and
    // user ids are kept.
    if (!snapshot.has(SECTION_USER))
        return;
    for (std::size_t k = 0; k < us::kEntries; ++k) {
        auto password = userEntry(snapshot, k).subspan(us::kPassword, us::kFieldSize);
        std::fill(password.begin(), password.end(), std::uint8_t{0});
    }
}

nlohmann::ordered_json decodeAudio(const MenuSnapshot& snapshot)
{
    const auto section = snapshot.section(SECTION_AUDIO);
    nlohmann::ordered_json channels = nlohmann::ordered_json::array();
    // One channel per profile group, numbered from 1; mute states come from one bit per channel in
    // the output and input masks.
    for (std::size_t a = 0; a < snapshot.profile.groups(); ++a)
        channels.push_back({{"channel", a + 1},
                            {"output_level", level(section[au::kOutputLevel + a])},
                            {"output_mute", maskBit(section, au::kOutputMuteMask, a)},
                            {"input_level", level(section[au::kInputLevel + a])},
                            {"input_mute", maskBit(section, au::kInputMuteMask, a)}});
    return nlohmann::ordered_json{{"mic_level", level(section[au::kMicLevel])},
                          {"mic_mute", field::flag(section[au::kMicMute])},
                          {"channels", std::move(channels)}};
}

void encodeAudio(const JsonField& page, MenuSnapshot& snapshot)
{
    auto section = snapshot.section(SECTION_AUDIO);
    putLevel(page.member("mic_level"), section[au::kMicLevel]);
    field::putFlag(page.member("mic_mute"), section[au::kMicMute]);
    const JsonField channels = page.member("channels");
    // The channel array must match profile.groups() in length, with channel numbers 1-based and in
    // order.
    channels.arraySize(snapshot.profile.groups());
    for (std::size_t a = 0; a < snapshot.profile.groups(); ++a) {
        const JsonField channel = channels.element(a);
        if (static_cast<std::size_t>(channel.member("channel").integer(1, 8)) != a + 1)
            channel.member("channel").fail("expected channel " + std::to_string(a + 1) + " in this place");
        putLevel(channel.member("output_level"), section[au::kOutputLevel + a]);
        putMaskBit(channel.member("output_mute"), section, au::kOutputMuteMask, a);
        putLevel(channel.member("input_level"), section[au::kInputLevel + a]);
        putMaskBit(channel.member("input_mute"), section, au::kInputMuteMask, a);
    }
}

nlohmann::ordered_json decodeSerial(const MenuSnapshot& snapshot)
{
    const auto serial = remotesetup::SerialSetup::decode(snapshot.section(SECTION_SERIAL));
    // A section SerialSetup cannot decode gives a null page.
    if (!serial)
        return nullptr;
    const std::uint32_t baud = serial->baudRate();
    const int dataBits = serial->dataBits();
    // A baud or data-length code with no known value is shown as "code N" text, so that it can be
    // written back unchanged.
    return nlohmann::ordered_json{{"baud", baud != 0 ? nlohmann::ordered_json(baud) : nlohmann::ordered_json("code " + std::to_string(serial->baudCode))},
                          {"data_bits", dataBits != 0 ? nlohmann::ordered_json(dataBits) : nlohmann::ordered_json("code " + std::to_string(serial->dataLength))},
                          {"stop_bits", field::named(serial->stopBits, kStopBits)},
                          {"parity", field::named(serial->parity, kParity)},
                          {"flow_control", field::named(serial->flowControl, kFlowControl)}};
}

void encodeSerial(const JsonField& page, MenuSnapshot& snapshot)
{
    auto section = snapshot.section(SECTION_SERIAL);
    const JsonField baud = page.member("baud");
    // A "code N" text equal to the decoded one is left alone; anything else must be a listed rate,
    // and the code byte is rewritten only when the rate differs from the stored one.
    if (!baud.json().is_string() || baud.text() != decodeSerial(snapshot)["baud"]) {
        const std::int64_t rate = baud.integer(0, 1000000);
        const auto it = std::find_if(kBauds.begin(), kBauds.end(), [&](const auto& b) { return b.second == rate; });
        if (it == kBauds.end())
            baud.fail("expected 9600, 19200, 38400, 57600 or 115200, found " + std::to_string(rate));
        if (remotesetup::SerialSetup::decode(section)->baudRate() != it->second)
            section[se::kBaud] = it->first;
    }
    const JsonField bits = page.member("data_bits");
    if (!bits.json().is_string() || bits.text() != decodeSerial(snapshot)["data_bits"]) {
        // Data bits 5..8 are stored as the count minus 5, so 8 bits store 3.
        const std::int64_t count = field::changedNumber(bits, remotesetup::SerialSetup::decode(section)->dataBits(), 5, 8);
        section[se::kDataLength] = static_cast<std::uint8_t>(count - 5);
    }
    field::putNamed(page.member("stop_bits"), section[se::kStopBits], kStopBits);
    field::putNamed(page.member("parity"), section[se::kParity], kParity);
    field::putNamed(page.member("flow_control"), section[se::kFlowControl], kFlowControl);
}

} // namespace vordel::configtool::systemPages
