#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vordel::configtool {

// One recorder site of the launcher's site file, as the tool needs it.
struct SiteEntry {
    int number = 0;        // 1-based position in the file (section DVR<number>)
    std::string location;  // the operator's free text
    std::string address;
    std::int32_t port = 50000;
    std::string user;
    std::string password;  // empty: not kept in the file
};

// The launcher's list of recorder sites. The tool reads it through this
// interface only, so that it can sit on whichever reader the launcher uses.
class SiteDirectory {
public:
    virtual ~SiteDirectory() = default;
    // The sites in file order.
    virtual const std::vector<SiteEntry>& sites() const = 0;

    // The site with that number, or none.
    std::optional<SiteEntry> site(int number) const
    {
        for (const SiteEntry& entry : sites())
            if (entry.number == number)
                return entry;
        return std::nullopt;
    }
};

} // namespace vordel::configtool
