#pragma once

#include "remotesetup/window/SetupDefaultRecord.h"

#include <filesystem>
#include <optional>

namespace vordel::remotesetup {

// The setup window's defaults file, "VordelRemoteSetup.inf": one structure
// entry (section "SETUP_INFO", key "DEFAULT") holding a SetupDefaultRecord as
// hexadecimal text with a checksum byte.
class SetupDefaultsFile {
public:
    static constexpr const char* kFileName = "VordelRemoteSetup.inf";
    static constexpr const char* kSection = "SETUP_INFO";
    static constexpr const char* kKey = "DEFAULT";

    explicit SetupDefaultsFile(std::filesystem::path file) : m_file(std::move(file)) {}
    // The file in the Windows directory (created on demand).
    static SetupDefaultsFile inWindowsDirectory();

    // The stored record; nothing when the file or entry is missing or its
    // length or checksum is wrong.
    std::optional<SetupDefaultRecord> read() const;
    // Stores the record (it has no password field); false when the file cannot be written.
    bool write(const SetupDefaultRecord& record) const;

    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace vordel::remotesetup
