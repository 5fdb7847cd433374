#pragma once

#include <cstdint>
#include <string>

namespace vordel::remotesetup {

// Caption numbers of the setup skin the main window and the page frames use.
namespace caption {
inline constexpr std::uint16_t kPressConnect = 1;
inline constexpr std::uint16_t kManual = 2;
inline constexpr std::uint16_t kDdns = 3;
inline constexpr std::uint16_t kAddress = 4;
inline constexpr std::uint16_t kPortNumber = 6;
inline constexpr std::uint16_t kId = 8;
inline constexpr std::uint16_t kPassword = 10;
inline constexpr std::uint16_t kConnect = 12;
inline constexpr std::uint16_t kDisconnect = 13;
inline constexpr std::uint16_t kVersionUnknown = 14;
inline constexpr std::uint16_t kClose = 15;
inline constexpr std::uint16_t kConfiguration = 18;
inline constexpr std::uint16_t kRecord = 19;
inline constexpr std::uint16_t kExternal = 20;
inline constexpr std::uint16_t kUpdate = 44;
} // namespace caption

// The setup control's skin as it uses it: captions by number and the vendor
// number. The real one asks libSkinPackSetup.so; tests give their own.
class SetupSkin {
public:
    virtual ~SetupSkin() = default;
    // Caption `number` (at most 29 units); empty for a number the skin lacks.
    virtual std::u16string caption(std::uint16_t number) const = 0;
    // 2 hides the setup window's version text; the login request carries it.
    virtual std::uint32_t vendorId() const = 0;
};

// SetupSkin over the SMAPI_* lookups of libSkinPackSetup.so.
class SkinPackSetupSkin final : public SetupSkin {
public:
    std::u16string caption(std::uint16_t number) const override;
    std::uint32_t vendorId() const override;
};

} // namespace vordel::remotesetup
