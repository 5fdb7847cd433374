#pragma once

#include "common/recordertime/PosixTzRule.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vordel::recordertime {

// One zone of the system's time-zone database, read from its compiled file
// (TZif, RFC 8536): the offset from UTC at any instant. It reads the file
// itself rather than through TZ and localtime, which would change the
// process's local time under every other thread.
class TzDatabaseZone {
public:
    static constexpr const char* kSystemDirectory = "/usr/share/zoneinfo";

    // Reads zone `name` ("Australia/Sydney") from `directory`; nullopt when
    // the name is not a plain relative path, or the file is missing or malformed.
    static std::optional<TzDatabaseZone> load(std::string_view name,
                                              const std::filesystem::path& directory = kSystemDirectory);
    // Parses the bytes of a TZif file (version 1, 2, 3 or 4); nullopt when malformed.
    static std::optional<TzDatabaseZone> parse(std::span<const std::uint8_t> bytes);

    // Offset of local time from UTC, in seconds, at `utcSeconds` since 1970.
    std::int32_t utcOffsetAt(std::int64_t utcSeconds) const;

private:
    std::vector<std::int64_t> m_transitions;     // ascending, seconds since 1970
    std::vector<std::uint8_t> m_typeAfter;       // local time type from each transition on
    std::vector<std::int32_t> m_typeOffsets;     // UT offset of each local time type
    std::optional<PosixTzRule> m_beyondLast;     // the rule after the last transition
};

} // namespace vordel::recordertime
