#pragma once

#include <filesystem>
#include <string>

namespace viewer {

// The viewer's last connection as the edit fields show it.
struct ViewerConnectionFields {
    std::u16string address;
    std::u16string port;      // as typed
    std::u16string userId;
    std::u16string password;
    bool ntsc = true;         // display type flag: only an exact "NTSC" reads as set
};

// "VordelZAZInfo.INF" in the Windows directory, section "Connect Information".
// The password is kept as the file always kept it (plain text), so the file is
// written readable by its owner only.
class ViewerSettingsFile {
public:
    static constexpr const char* kFileName = "VordelZAZInfo.INF";
    static constexpr const char* kSection = "Connect Information";

    explicit ViewerSettingsFile(std::filesystem::path file);
    // The file in the Windows directory.
    static ViewerSettingsFile inWindowsDirectory();

    // Reads the five keys (limits 100, 50, 20, 20, 10); missing keys give empty
    // fields and the display type "NTSC".
    ViewerConnectionFields load() const;
    // Writes the five keys ("NTSC" when the flag is set, else "PAL"). False on error.
    bool save(const ViewerConnectionFields& fields) const;

    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace viewer
