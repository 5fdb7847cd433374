#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vordel::launcher {

// The lookups the launcher's decisions need from its skin library, behind an
// interface so that a test can give other rectangles than the delivered skin.
class LauncherSkin {
public:
    virtual ~LauncherSkin() = default;
    // The rectangle of `number`, nullopt when the skin does not list it.
    virtual std::optional<platform::Rect> rect(std::uint16_t number) const = 0;
    virtual std::u16string helpString(std::uint16_t number) const = 0;
    virtual std::u16string nameString(std::uint16_t number) const = 0;
    // Colour 0x00BBGGRR; `fallback` when the skin does not list it.
    virtual std::uint32_t colour(std::uint16_t number, std::uint32_t fallback) const = 0;
    // A caption from the profile file, `defaultText` when it has none.
    virtual std::u16string profileString(std::u16string_view section, std::u16string_view key,
                                         std::u16string_view defaultText) const = 0;
    virtual std::uint32_t skinCode() const = 0;
};

// The skin library the launcher is linked with (SMAPI_* of libSkinManagerTAVIK.so).
class TavikSkin final : public LauncherSkin {
public:
    std::optional<platform::Rect> rect(std::uint16_t number) const override;
    std::u16string helpString(std::uint16_t number) const override;
    std::u16string nameString(std::uint16_t number) const override;
    std::uint32_t colour(std::uint16_t number, std::uint32_t fallback) const override;
    std::u16string profileString(std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultText) const override;
    std::uint32_t skinCode() const override;
};

} // namespace vordel::launcher
