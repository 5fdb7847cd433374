#pragma once

#include "configtool/SiteDirectory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vordel::configtool {

// The launcher's site file "H264Site.ini", read by the launcher's own site
// registry: the same sites, in the same order, with the same address rules
// (blanks removed) as the launcher's site list shows them. Site N is the
// N-th site of that list.
class RegistrySiteDirectory final : public SiteDirectory {
public:
    static constexpr const char* kFileName = "H264Site.ini";

    // Reads the file; null with `error` set when it is missing or unreadable.
    static std::unique_ptr<RegistrySiteDirectory> load(const std::filesystem::path& file, std::string& error);

    const std::vector<SiteEntry>& sites() const override { return m_sites; }

private:
    std::vector<SiteEntry> m_sites;
};

} // namespace vordel::configtool
