/*
 * Binds a defaults record to one file path fixed at construction. read fetches the entry's raw
 * bytes through the private-profile structure call and hands them to decode. write encodes the
 * record and stores it under the same section and key.
 */
#include "remotesetup/window/SetupDefaultsFile.h"

#include "platform/Paths.h"
#include "platform/profile/PrivateProfile.h"

namespace vordel::remotesetup {

SetupDefaultsFile SetupDefaultsFile::inWindowsDirectory()
{
    return SetupDefaultsFile(platform::windowsDirectory() / kFileName);
}

std::optional<SetupDefaultRecord> SetupDefaultsFile::read() const
{
    std::array<std::uint8_t, SetupDefaultRecord::kSize> bytes{};
    // A failed lookup gives nothing before any decoding.
    if (!platform::GetPrivateProfileStruct(kSection, kKey, bytes.data(), bytes.size(), m_file))
        return std::nullopt;
    return SetupDefaultRecord::decode(bytes);
}

bool SetupDefaultsFile::write(const SetupDefaultRecord& record) const
{
    const auto bytes = record.encode();
    return platform::WritePrivateProfileStruct(kSection, kKey, bytes.data(), bytes.size(), m_file);
}

} // namespace vordel::remotesetup
