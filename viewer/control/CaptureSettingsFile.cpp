/*
 * Reads and writes the operator's capture choices as three keys of one section in a private
 * profile file, through the platform's profile-string calls. load starts from the given defaults
 * and replaces each value only when the stored one is usable. save writes all three keys in a
 * fixed order and stops at the first write that fails.
 */
#include "viewer/control/CaptureSettingsFile.h"

#include "platform/Paths.h"
#include "platform/profile/PrivateProfile.h"

#include <charconv>
#include <string>

namespace viewer {

namespace {

constexpr const char* kSnapshotFolder = "SNAPSHOT FOLDER";
constexpr const char* kClipFolder = "CLIP FOLDER";
constexpr const char* kClipLimit = "CLIP LIMIT MB";
// Size passed to the profile read for each folder value.
constexpr std::size_t kPathLimit = 4096;

// An empty stored string stands for a missing or blank key, so the default folder is kept.
std::filesystem::path folderOr(const std::string& stored, const std::filesystem::path& fallback)
{
    return stored.empty() ? fallback : std::filesystem::path(stored);
}

} // namespace

CaptureSettingsFile CaptureSettingsFile::inWindowsDirectory()
{
    return CaptureSettingsFile(platform::windowsDirectory() / kFileName);
}

CaptureChoices CaptureSettingsFile::load(const CaptureChoices& defaults) const
{
    CaptureChoices choices = defaults;
    choices.snapshotFolder =
        folderOr(platform::GetPrivateProfileString(kSection, kSnapshotFolder, "", kPathLimit, m_file), defaults.snapshotFolder);
    choices.clipFolder =
        folderOr(platform::GetPrivateProfileString(kSection, kClipFolder, "", kPathLimit, m_file), defaults.clipFolder);
    // The limit is read with a size of 32 characters, ample for any 64-bit decimal number.
    const std::string limit = platform::GetPrivateProfileString(kSection, kClipLimit, "", 32, m_file);
    std::uint64_t value = 0;
    // The whole string must parse and lie in [kMinLimitMb, kMaxLimitMb]: "2048" is taken, but
    // "2048MB" (ptr stops early), "0", "-5" and "" are rejected and keep defaults.clipLimitMb.
    const auto parsed = std::from_chars(limit.data(), limit.data() + limit.size(), value);
    if (parsed.ec == std::errc() && parsed.ptr == limit.data() + limit.size() && value >= kMinLimitMb
        && value <= kMaxLimitMb)
        choices.clipLimitMb = value;
    return choices;
}

bool CaptureSettingsFile::save(const CaptureChoices& choices) const
{
    const std::string limit = std::to_string(choices.clipLimitMb);
    // && short-circuits, so after a failed write the later keys are not written, the earlier ones
    // stay written, and false is returned.
    return platform::WritePrivateProfileString(kSection, kSnapshotFolder, choices.snapshotFolder.string(), m_file)
        && platform::WritePrivateProfileString(kSection, kClipFolder, choices.clipFolder.string(), m_file)
        && platform::WritePrivateProfileString(kSection, kClipLimit, limit, m_file);
}

} // namespace viewer
