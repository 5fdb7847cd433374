/*
 * Implements SetupSkin over the skin library's caption and vendor lookups.
 */
#include "remotesetup/pages/SetupSkin.h"

#include "skins/SkinApi.h"

#include <array>

namespace vordel::remotesetup {

std::u16string SkinPackSetupSkin::caption(std::uint16_t number) const
{
    std::array<char16_t, SMAPI_NAME_BUFFER> buffer{};
    SMAPI_GetResourceNameString(number, buffer.data());
    // Zeroing the last unit ends the string inside the buffer, even if the lookup filled it.
    buffer.back() = u'\0';
    return std::u16string(buffer.data());
}

std::uint32_t SkinPackSetupSkin::vendorId() const
{
    return SMAPI_GetVendorID();
}

} // namespace vordel::remotesetup
