/*
 * Keeps the wall's last run in a profile file: one section holding the layout, the site file, a
 * count and numbered SITE and PORT keys per site. load tolerates a missing file and skips bad
 * entries; save builds a new document from nothing and replaces the file with it, so keys from
 * earlier runs do not linger.
 */
#include "wall/core/WallSettings.h"

#include "platform/Paths.h"
#include "platform/profile/ProfileDocument.h"

#include <string>

namespace vordel::wall {
namespace {

constexpr const char* kLayout = "LAYOUT";
constexpr const char* kSiteFile = "SITEFILE";
constexpr const char* kNumber = "NUMBER";
// Longest text read back for a path or an address.
constexpr std::size_t kPathLimit = 4096;
constexpr std::size_t kAddressLimit = 256;

std::string indexed(const char* key, std::size_t index)
{
    return key + std::to_string(index);
}

} // namespace

WallSettings::WallSettings(std::filesystem::path file) : m_file(std::move(file)) {}

WallSettings WallSettings::inWindowsDirectory()
{
    return WallSettings(platform::windowsDirectory() / kFileName);
}

RememberedWall WallSettings::load() const
{
    RememberedWall wall;
    const auto document = platform::ProfileDocument::load(m_file);
    if (!document)
        return wall;
    // Unknown layout text becomes nullopt, which planWall treats as no remembered layout.
    wall.layout = parseLayout(document->readString(kSection, kLayout, "", 16));
    wall.siteFile = document->readString(kSection, kSiteFile, "", kPathLimit);
    const int count = document->readInt(kSection, kNumber, 0);
    // Keys are numbered from 1 as save writes them, and at most 1000 are read whatever NUMBER
    // says.
    for (int i = 1; i <= count && i <= 1000; ++i) {
        const auto index = static_cast<std::size_t>(i);
        std::string address = document->readString(kSection, indexed("SITE", index), "", kAddressLimit);
        const int port = document->readInt(kSection, indexed("PORT", index), 0);
        // A reference saved without a port is written as port 0 and is therefore dropped here; the
        // entries kept stay in their order.
        if (!address.empty() && port >= 1 && port <= 65535)
            wall.sites.push_back(SiteReference::byAddress(std::move(address), port));
    }
    return wall;
}

bool WallSettings::save(const RememberedWall& wall) const
{
    platform::ProfileDocument document;
    // The writes chain with &&, so after the first failure none of the rest run and the file is
    // not saved.
    bool written = document.writeString(kSection, kLayout, layoutName(wall.layout.value_or(LayoutKind::Auto)))
                && document.writeString(kSection, kSiteFile, wall.siteFile.string())
                && document.writeString(kSection, kNumber, std::to_string(wall.sites.size()));
    std::size_t index = 0;
    for (const SiteReference& site : wall.sites) {
        ++index;
        written = written && document.writeString(kSection, indexed("SITE", index), site.address)
               && document.writeString(kSection, indexed("PORT", index), std::to_string(site.port.value_or(0)));
    }
    // The file is written for its owner only, even though it holds no logins.
    return written && document.save(m_file, platform::FilePrivacy::OwnerOnly);
}

} // namespace vordel::wall
