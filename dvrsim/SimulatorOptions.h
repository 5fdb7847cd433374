#pragma once

#include "common/DvrTime.h"
#include "dvrsim/DstRule.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dvrsim {

// Everything a simulated recorder can be told, from the command line or by a
// test that runs it in-process.
struct SimulatorOptions {
    // Listening socket; port 0 lets the system pick one (Simulator::port()).
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 50000;
    // Folder of accounts.conf and menu.bin; none: defaults in memory, nothing kept.
    std::optional<std::filesystem::path> stateDir;

    // Recorder profile as the login reply reports it.
    std::uint32_t channels = 16;     // 4, 8 or 16
    std::uint8_t recorderType = 1;   // 1..5
    bool pal = false;
    std::uint8_t capability = 1;     // bit 0: the recorder has a microphone input
    std::uint32_t version = 0x00010000;
    std::uint32_t maxSessions = 4;

    // Time zone: an explicit zone wins over the one kept in the state folder.
    std::optional<std::int32_t> zoneMinutes;
    std::optional<std::uint8_t> zoneIndex;      // row of the recorder's zone table
    std::optional<DstRule> dstRule;             // daylight saving on with this rule
    bool dstOff = false;                        // daylight saving off

    // Recordings: the last `recordedDays` days up to now, or a fixed range.
    std::uint32_t recordedDays = 30;
    std::optional<vordel::DvrTime> recordedFirst;
    std::optional<vordel::DvrTime> recordedLast;
    std::uint64_t eventSeed = 1;
    std::size_t listChunkRecords = 100;   // event list records per reply chunk
    // Record list records per chunk; 0 sends the whole list in one chunk, as
    // the viewer keeps only the last chunk of a record list.
    std::size_t recordChunkRecords = 0;

    // Fault switches, counted from each connection's start.
    std::optional<std::uint32_t> refuseLoginCode;
    std::optional<std::chrono::milliseconds> silentAfter;     // send nothing more (keep reading)
    std::optional<std::chrono::milliseconds> dropAfter;       // close the connection
    std::optional<std::chrono::milliseconds> malformedAfter;  // send one malformed frame
    bool rejectApplies = false;
    // Menu faults of the setup protocol: the menu-ready answer never goes out;
    // a section goes out with another length (cut short or padded); the link
    // closes after this many menu sections were sent.
    bool withholdMenuReady = false;
    std::map<std::uint32_t, std::size_t> menuSectionBytes;
    std::optional<std::size_t> dropInMenuAfter;

    // Video and audio.
    bool video = true;
    std::uint32_t frameRate = 0;  // 0: the standard's
    std::uint32_t bitRateKbps = 1500;
    bool vga640 = false;
    int keyLockAtSec = -1;
    int alarmChannel = -1;
    std::optional<std::filesystem::path> micWav;
    std::size_t clientVideoQueueBytes = 4 * 1024 * 1024;

    // Time source of the recorder clock (tests); empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> clockSource;
};

// What the command line asked for.
struct OptionsHelp {};
struct OptionsError {
    std::string message;
};
using OptionsResult = std::variant<SimulatorOptions, OptionsHelp, OptionsError>;

// Parses the program's arguments (without the program name).
OptionsResult parseOptions(const std::vector<std::string>& args);
// The --help text.
std::string optionsUsage();

} // namespace dvrsim
