#pragma once

#include "wall/core/SiteReference.h"
#include "wall/core/WallLayout.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace vordel::wall {

// What the wall remembers of its last run: the layout, the site file and the
// sites by address and port. Never a password: the logins stay in the site
// file.
struct RememberedWall {
    std::optional<LayoutKind> layout;
    std::filesystem::path siteFile;
    std::vector<SiteReference> sites;  // by address, each with its port
    friend bool operator==(const RememberedWall&, const RememberedWall&) = default;
};

// "VordelWall.ini" in the settings folder, section "WALL": LAYOUT, SITEFILE,
// NUMBER and per site SITEn (address) and PORTn.
class WallSettings {
public:
    static constexpr const char* kFileName = "VordelWall.ini";
    static constexpr const char* kSection = "WALL";

    explicit WallSettings(std::filesystem::path file);
    static WallSettings inWindowsDirectory();

    // The last run; empty when the file is missing or unreadable. Sites
    // without an address or with a port out of range are left out.
    RememberedWall load() const;
    // Replaces the file (mode 0600). False on error.
    bool save(const RememberedWall& wall) const;

    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace vordel::wall
