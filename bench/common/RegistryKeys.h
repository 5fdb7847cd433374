#pragma once

#include "platform/profile/ProfileDocument.h"

#include <cstddef>
#include <string>

namespace vordel::bench {

// Reads every key of every site of a site registry file the way the launcher
// does (NUMBER, then eight keys per DVRn section) with the INI reader alone;
// returns a sum of what was read so that nothing is optimised away.
inline std::size_t readEveryRegistryKey(const platform::ProfileDocument& document)
{
    const int number = document.readInt("SETUP_INFO", "NUMBER", 0);
    std::size_t bytes = 0;
    for (int i = 1; i < number; ++i) {
        const std::string section = "DVR" + std::to_string(i);
        bytes += document.readString(section, "IP", "", 64).size();
        bytes += document.readString(section, "LOCATION", "", 128).size();
        bytes += static_cast<std::size_t>(document.readInt(section, "PORT", 50000));
        bytes += static_cast<std::size_t>(document.readInt(section, "TYPE", 0));
        for (const char* key : {"DDNS_MEMBER", "DDNS_NAME", "ID", "PWD"})
            bytes += document.readString(section, key, "", 30).size();
    }
    return bytes;
}

} // namespace vordel::bench
