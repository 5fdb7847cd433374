/*
 * Turns the dvrsim command line into SimulatorOptions. parseOptions walks the arguments: five
 * flags set booleans, and every other argument must name an entry of the table that valueOptions
 * builds once. That entry takes its value after '=' or from the next argument, and each entry's
 * setter both checks and stores the value. The first unknown name, missing value or refused value
 * ends parsing with an OptionsError, and --help ends it with OptionsHelp. The order of a fixed
 * recorded range is checked only after all arguments are read, and optionsUsage supplies the
 * matching help text.
 */
#include "dvrsim/SimulatorOptions.h"

#include "dvrsim/CalendarMath.h"
#include "dvrsim/ZoneTable.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace dvrsim {
namespace {

// Parses the whole string as a base-10 long long and keeps it only within [low, high]. A leading
// '+', spaces or trailing text fail because ptr must reach the end, and values too large for long
// long fail through ec. For example, "65536" with high 65535 gives nullopt, and so does "-1" with
// low 0. Bounds are compared as long long, which holds every bound used in this file.
template <typename T>
std::optional<T> integer(const std::string& text, T low, T high)
{
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < static_cast<long long>(low)
        || value > static_cast<long long>(high))
        return std::nullopt;
    return static_cast<T>(value);
}

// Seconds with an optional fraction, for example "2" or "0.5".
std::optional<std::chrono::milliseconds> seconds(const std::string& text)
{
    char* end = nullptr;
    // strtod skips leading whitespace and accepts exponents and hex forms; the checks require that
    // it consumed all the text, that the value is finite ("inf" and "nan" fail) and that it lies
    // in 0..1e6 seconds.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 || value > 1e6)
        return std::nullopt;
    // Rounds to the nearest millisecond: "2" gives 2000 ms, and "0.0016" gives 1.6 + 0.5 = 2.1,
    // truncated to 2 ms.
    return std::chrono::milliseconds(static_cast<long long>(value * 1000.0 + 0.5));
}

// "YYYY-MM-DDTHH:MM:SS"
std::optional<vordel::DvrTime> dateTime(const std::string& text)
{
    // Fixed layout only: exactly 19 characters with the separators at these positions, so a
    // single-digit field or a trailing zone suffix changes the length and fails.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    // Each field gets its own range here; the day may be up to 31 in any month, so the whole date
    // goes through calendar::isValid below.
    const auto year = integer<int>(text.substr(0, 4), 1970, 9999);
    const auto month = integer<int>(text.substr(5, 2), 1, 12);
    const auto day = integer<int>(text.substr(8, 2), 1, 31);
    const auto hour = integer<int>(text.substr(11, 2), 0, 23);
    const auto minute = integer<int>(text.substr(14, 2), 0, 59);
    const auto second = integer<int>(text.substr(17, 2), 0, 59);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(*year);
    t.month = static_cast<std::uint8_t>(*month);
    t.day = static_cast<std::uint8_t>(*day);
    t.hour = static_cast<std::uint8_t>(*hour);
    t.minute = static_cast<std::uint8_t>(*minute);
    t.second = static_cast<std::uint8_t>(*second);
    if (!calendar::isValid(t))
        return std::nullopt;
    return t;
}

using Setter = std::function<bool(SimulatorOptions&, const std::string&)>;

// Makes a setter for a plain numeric member. The value is stored only when it parses within [low,
// high], and the returned flag tells parseOptions whether to stop with an error.
template <typename T, typename Field>
Setter number(Field SimulatorOptions::*field, T low, T high)
{
    return [=](SimulatorOptions& o, const std::string& v) {
        const auto value = integer<T>(v, low, high);
        if (value)
            o.*field = *value;
        return value.has_value();
    };
}

// Same as number() for a fault delay given in seconds; the optional member becomes set only when
// the text parses.
Setter duration(std::optional<std::chrono::milliseconds> SimulatorOptions::*field)
{
    return [=](SimulatorOptions& o, const std::string& v) {
        const auto value = seconds(v);
        if (value)
            o.*field = *value;
        return value.has_value();
    };
}

const std::map<std::string, Setter>& valueOptions()
{
    // Built on the first call and shared afterwards. A refused value may already have changed the
    // options (--recorded-from stores nullopt, --dst an empty rule), but parseOptions then returns
    // an error and discards them.
    static const std::map<std::string, Setter> options = {
        {"--port", number<std::uint16_t>(&SimulatorOptions::port, 0, 65535)},
        {"--bind", [](SimulatorOptions& o, const std::string& v) { o.bindAddress = v; return !v.empty(); }},
        {"--state", [](SimulatorOptions& o, const std::string& v) { o.stateDir = v; return !v.empty(); }},
        {"--channels",
         [](SimulatorOptions& o, const std::string& v) {
             // Accepts 4..16 and then keeps only 4, 8 or 16; "12" parses but is refused.
             const auto n = integer<std::uint32_t>(v, 4, 16);
             if (!n || (*n != 4 && *n != 8 && *n != 16))
                 return false;
             o.channels = *n;
             return true;
         }},
        {"--type", number<std::uint8_t>(&SimulatorOptions::recorderType, 1, 5)},
        {"--capability", number<std::uint8_t>(&SimulatorOptions::capability, 0, 255)},
        {"--version", number<std::uint32_t>(&SimulatorOptions::version, 0, 0xFFFFFFFFu)},
        {"--max-sessions", number<std::uint32_t>(&SimulatorOptions::maxSessions, 1, 64)},
        {"--zone-minutes",
         [](SimulatorOptions& o, const std::string& v) {
             // -720..780 minutes, that is -12 h to +13 h of display time against recorder time.
             const auto n = integer<std::int32_t>(v, -720, 780);
             if (n)
                 o.zoneMinutes = *n;
             return n.has_value();
         }},
        {"--zone-index",
         [](SimulatorOptions& o, const std::string& v) {
             // The row index is bounded by the table's own size, 0..kZoneCount-1.
             const auto n = integer<std::uint8_t>(v, 0, kZoneCount - 1);
             if (n)
                 o.zoneIndex = *n;
             return n.has_value();
         }},
        {"--dst",
         [](SimulatorOptions& o, const std::string& v) {
             // "off" turns daylight saving off and forgets a rule from an earlier --dst; a rule
             // string sets the rule and clears dstOff, so the last --dst given wins.
             if (v == "off") {
                 o.dstOff = true;
                 o.dstRule.reset();
                 return true;
             }
             // A rule that fails to parse leaves dstRule empty and the setter reports failure.
             o.dstRule = DstRule::parse(v);
             o.dstOff = false;
             return o.dstRule.has_value();
         }},
        {"--recorded-days", number<std::uint32_t>(&SimulatorOptions::recordedDays, 1, 3650)},
        {"--recorded-from",
         [](SimulatorOptions& o, const std::string& v) {
             // Stores the parse result even when it is nullopt; whether the from/to pair is in
             // order is checked after all arguments.
             o.recordedFirst = dateTime(v);
             return o.recordedFirst.has_value();
         }},
        {"--recorded-to",
         [](SimulatorOptions& o, const std::string& v) {
             o.recordedLast = dateTime(v);
             return o.recordedLast.has_value();
         }},
        {"--event-seed", number<std::uint64_t>(&SimulatorOptions::eventSeed, 0, 0x7FFFFFFFFFFFFFFFull)},
        {"--list-chunk", number<std::size_t>(&SimulatorOptions::listChunkRecords, 1, 100000)},
        {"--record-chunk", number<std::size_t>(&SimulatorOptions::recordChunkRecords, 0, 100000)},
        {"--refuse-login",
         [](SimulatorOptions& o, const std::string& v) {
             // Any 32-bit code is stored, but 1 makes the setter report a bad value, so parsing
             // ends with an error and the stored 1 is never used.
             const auto n = integer<std::uint32_t>(v, 0, 0xFFFFFFFFu);
             if (n)
                 o.refuseLoginCode = *n;
             return n.has_value() && *n != 1;
         }},
        {"--silent-after", duration(&SimulatorOptions::silentAfter)},
        {"--drop-after", duration(&SimulatorOptions::dropAfter)},
        {"--malformed-after", duration(&SimulatorOptions::malformedAfter)},
        {"--menu-section-bytes",
         [](SimulatorOptions& o, const std::string& v) {
             // The value has the form SECTION:BYTES, split at the first colon. "3:0" stores 0
             // bytes for section 3; a repeated section number overwrites its earlier size while
             // other sections accumulate.
             const auto colon = v.find(':');
             if (colon == std::string::npos)
                 return false;
             const auto section = integer<std::uint32_t>(v.substr(0, colon), 0, 0xFFFFFFFFu);
             const auto bytes = integer<std::size_t>(v.substr(colon + 1), 0, 65536);
             if (section && bytes)
                 o.menuSectionBytes[*section] = *bytes;
             return section.has_value() && bytes.has_value();
         }},
        {"--drop-in-menu",
         [](SimulatorOptions& o, const std::string& v) {
             // 0..64 sections; 0 is accepted.
             const auto n = integer<std::size_t>(v, 0, 64);
             if (n)
                 o.dropInMenuAfter = *n;
             return n.has_value();
         }},
        {"--fps", number<std::uint32_t>(&SimulatorOptions::frameRate, 1, 60)},
        {"--bitrate", number<std::uint32_t>(&SimulatorOptions::bitRateKbps, 32, 20000)},
        {"--keylock-at", number<int>(&SimulatorOptions::keyLockAtSec, 0, 86400)},
        {"--alarm-channel", number<int>(&SimulatorOptions::alarmChannel, 1, 16)},
        {"--mic-wav", [](SimulatorOptions& o, const std::string& v) { o.micWav = v; return !v.empty(); }},
    };
    return options;
}

} // namespace

OptionsResult parseOptions(const std::vector<std::string>& args)
{
    // Starts from the struct's defaults. Each option overrides only its own members, and a
    // repeated option keeps its last value, except --menu-section-bytes, which accumulates per
    // section.
    SimulatorOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --help wins over the arguments after it, but an error in an earlier argument has already
        // returned.
        if (arg == "--help" || arg == "-h")
            return OptionsHelp{};
        if (arg == "--pal") {
            options.pal = true;
            continue;
        }
        if (arg == "--vga640") {
            options.vga640 = true;
            continue;
        }
        if (arg == "--reject-applies") {
            options.rejectApplies = true;
            continue;
        }
        if (arg == "--withhold-menu-ready") {
            options.withholdMenuReady = true;
            continue;
        }
        if (arg == "--no-video") {
            options.video = false;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // name=value is split only for arguments starting with "--", so "-x=1" is looked up whole
        // and fails as unknown. "--pal=1" is also unknown, since the flags above match only the
        // exact text.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto it = valueOptions().find(name);
        if (it == valueOptions().end())
            return OptionsError{"unknown option " + arg};
        // Without '=', the next argument is taken as the value even if it starts with "--":
        // "--port --pal" ends with "bad value for --port: --pal".
        if (!value) {
            if (i + 1 >= args.size())
                return OptionsError{name + " needs a value"};
            value = args[++i];
        }
        if (!it->second(options, *value))
            return OptionsError{"bad value for " + name + ": " + *value};
    }
    // Checked only when both ends are given; equal ends pass, and a single end is not checked
    // here.
    if (options.recordedFirst && options.recordedLast
        && calendar::toSeconds(*options.recordedFirst) > calendar::toSeconds(*options.recordedLast))
        return OptionsError{"--recorded-from is after --recorded-to"};
    return options;
}

std::string optionsUsage()
{
    // Raw string literal: the text is returned exactly as written, including the final newline.
    return R"(Usage: dvrsim [options]
Plays a DVR (recorder) for the viewer and the remote setup tool over the link framing.

Connection and state:
  --port N              listening port (default 50000; 0 picks a free port and prints it)
  --bind ADDR           listening address (default 127.0.0.1; ::1 for IPv6 loopback)
  --state DIR           keep accounts (accounts.conf) and menu sections (menu.bin) in DIR
  --max-sessions N      logged-in sessions allowed at once (default 4)
Recorder profile:
  --channels 4|8|16     camera count (default 16)
  --type 1..5           recorder type byte of the login reply (default 1)
  --pal                 PAL video standard (default NTSC)
  --capability N        capability byte (default 1: microphone input present)
  --version N           recorder version packet value (default 65536)
Time zone:
  --zone-minutes N      display time minus recorder time in minutes (-720..780)
  --zone-index N        a row 0..84 of the recorder's zone table (bias and its rule)
  --dst RULE|off        daylight saving: "M3.2.0/2,M11.1.0/2[,60]" (month.week.weekday/hour,
                        week 5 = last) or "D4.1/3,D10.1/4[,60]" (month.day/hour), or off
Recordings and lists:
  --recorded-days N     recorded range: the last N days up to now (default 30)
  --recorded-from T, --recorded-to T   fixed range, T as YYYY-MM-DDTHH:MM:SS
  --event-seed N        seed of the synthetic event log (default 1)
  --list-chunk N        events per event list reply chunk (default 100)
  --record-chunk N      records per record list reply chunk (default 0: the whole list at once)
Fault switches (seconds from each connection's start, fractions allowed):
  --refuse-login CODE   answer every login with CODE (2..6, or any other refusal)
  --silent-after SEC    send nothing more (not even keep-alives)
  --drop-after SEC      close the connection
  --malformed-after SEC send one malformed frame
  --reject-applies      answer every apply notice with 0
  --withhold-menu-ready never tell the setup tool that the menu information is ready
  --menu-section-bytes N:BYTES  send menu section N with BYTES bytes (cut or padded; repeatable)
  --drop-in-menu N      close the connection after N menu sections were sent
Video and audio:
  --fps N, --bitrate KBPS, --vga640, --no-video
  --keylock-at SEC      key lock goes on after SEC seconds of stream time
  --alarm-channel N     camera N (1..16) reports an alarm
  --mic-wav FILE        write the microphone audio received from clients to FILE
  --help                this text
)";
}

} // namespace dvrsim
