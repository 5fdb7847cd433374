#pragma once

#include "launcher/registry/SiteRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
class CodePage;
}

namespace vordel::launcher {

// Why the site file could not be read or written.
struct SiteFileError {
    std::error_code code;
    std::string message;  // says which file and why, for the operator
};

struct SiteLoad {
    std::vector<SiteRecord> sites;
    std::optional<SiteFileError> error;  // set when the file exists but cannot be read
};

// The operator's list of recorder sites in "H264Site.ini": one [SETUP_INFO]
// section whose NUMBER is one more than the number of sites, then one
// section [DVR1], [DVR2], ... per site. Text is in the given multibyte code
// page with CRLF line ends. The file holds passwords: it is written with
// mode 0600, through a temporary file in the same folder that replaces the
// old one only when it was written whole.
class SiteRegistry {
public:
    static constexpr const char* kFileName = "H264Site.ini";
    static constexpr std::int32_t kDefaultPort = 50000;
    static constexpr const char16_t* kInvalidAddress = u"INVALID IP";

    SiteRegistry(std::filesystem::path file, const platform::CodePage& codePage);

    const std::filesystem::path& file() const { return m_file; }

    // All sites in file order. Sections without an address are skipped;
    // missing keys take their defaults (port 50000, type 0, empty texts);
    // longer values are cut to the record's widths. A missing file is an
    // empty list without error.
    SiteLoad loadAll() const;
    // Replaces the file with `sites` (creating its folder, mode 0700). On
    // failure the old file is left as it was and the error says why.
    std::optional<SiteFileError> saveAll(const std::vector<SiteRecord>& sites) const;
    // The file's text for `sites`, exactly as saveAll writes it.
    std::string format(const std::vector<SiteRecord>& sites) const;
    // The start-up reader: section DVR1 whenever NUMBER is not 0 and DVR1
    // has an address (the location is not read). Nullopt when there is none.
    std::optional<SiteRecord> readFirst() const;

private:
    std::filesystem::path m_file;
    const platform::CodePage& m_codePage;
};

} // namespace vordel::launcher
