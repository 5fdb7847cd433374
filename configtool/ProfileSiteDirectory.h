#pragma once

#include "configtool/SiteDirectory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vordel::configtool {

// The site file "H264Site.ini" read with the private-profile reader:
// NUMBER in [SETUP_INFO] is one more than the site count; each site is a
// section DVR1, DVR2, ... with IP, PORT, ID, PWD and LOCATION. A section
// without an address is skipped; a missing port is 50000.
class ProfileSiteDirectory final : public SiteDirectory {
public:
    static constexpr const char* kFileName = "H264Site.ini";

    // Reads the file; null with `error` set when it is missing or unreadable.
    static std::unique_ptr<ProfileSiteDirectory> load(const std::filesystem::path& file, std::string& error);

    const std::vector<SiteEntry>& sites() const override { return m_sites; }

private:
    std::vector<SiteEntry> m_sites;
};

} // namespace vordel::configtool
