/*
 * Finds the caption file and reads captions from it, falling back to the key's own text.
 */
#include "viewer/session/Captions.h"

#include "platform/Paths.h"
#include "platform/profile/PrivateProfile.h"

namespace viewer {

std::filesystem::path Captions::besideViewerLibrary()
{
    // Any function of this library locates the library's own file.
    const std::filesystem::path folder =
        platform::moduleDirectory(reinterpret_cast<const void*>(&Captions::besideViewerLibrary));
    // An unknown module folder gives an empty path, and a Captions built from that path acts as if
    // it has no file.
    if (folder.empty())
        return {};
    return folder / kFileName;
}

std::string Captions::lookup(std::string_view section, std::string_view key) const
{
    if (m_file.empty())
        return std::string(key.substr(0, kBufferSize - 1));
    return platform::GetPrivateProfileString(section, key, key, kBufferSize, m_file);
}

} // namespace viewer
