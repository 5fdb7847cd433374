#pragma once

#include <cstdint>
#include <filesystem>

namespace viewer {

// Where the operator's snapshots and clips go and how large a clip may grow.
struct CaptureChoices {
    std::filesystem::path snapshotFolder;
    std::filesystem::path clipFolder;
    std::uint64_t clipLimitMb = 1024;
};

// "VordelZAZCapture.INF" beside the viewer's settings file, section
// "Capture": the choices the operator made in the video's menu. A file of its
// own, so the viewer's connection file stays exactly as it always was.
class CaptureSettingsFile {
public:
    static constexpr const char* kFileName = "VordelZAZCapture.INF";
    static constexpr const char* kSection = "Capture";
    static constexpr std::uint64_t kMinLimitMb = 1;
    static constexpr std::uint64_t kMaxLimitMb = 1024 * 1024;

    explicit CaptureSettingsFile(std::filesystem::path file) : m_file(std::move(file)) {}
    // The file in the Windows directory.
    static CaptureSettingsFile inWindowsDirectory();

    // The stored choices; a missing or unusable value keeps the one of `defaults`.
    CaptureChoices load(const CaptureChoices& defaults) const;
    bool save(const CaptureChoices& choices) const;

    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace viewer
