/*
 * Forwards each skin lookup to the linked skin library's SMAPI_* functions and turns their
 * out-parameters and fixed buffers into return values. Rectangles and colours are preset before
 * the call, so a number the library leaves untouched comes back as nullopt or as the caller's
 * fallback. Strings are read into zeroed buffers, so a string the library does not write reads as
 * empty.
 */
#include "launcher/core/LauncherSkin.h"

#include "skins/SkinApi.h"

#include <array>

namespace vordel::launcher {

std::optional<platform::Rect> TavikSkin::rect(std::uint16_t number) const
{
    // The lookup leaves an unknown number's rectangle untouched: preset one that no skin lists.
    constexpr platform::Rect kUnset{-1, -1, -1, -1};
    platform::Rect rect = kUnset;
    SMAPI_GetResourceRect(number, &rect);
    if (rect == kUnset)
        return std::nullopt;
    return rect;
}

std::u16string TavikSkin::helpString(std::uint16_t number) const
{
    // The buffer starts zeroed so that unwritten text reads as empty; the copy below stops at the
    // first zero unit.
    std::array<char16_t, SMAPI_HELP_BUFFER> buffer{};
    SMAPI_GetResourceHelpString(number, buffer.data());
    return std::u16string(buffer.data());
}

std::u16string TavikSkin::nameString(std::uint16_t number) const
{
    std::array<char16_t, SMAPI_NAME_BUFFER> buffer{};
    SMAPI_GetResourceNameString(number, buffer.data());
    return std::u16string(buffer.data());
}

std::uint32_t TavikSkin::colour(std::uint16_t number, std::uint32_t fallback) const
{
    // The fallback stays in place when the library does not write a value for this number.
    std::uint32_t colour = fallback;
    SMAPI_GetTextColorValue(number, &colour);
    return colour;
}

std::u16string TavikSkin::profileString(std::u16string_view section, std::u16string_view key,
                                        std::u16string_view defaultText) const
{
    std::array<char16_t, SMAPI_PROFILE_BUFFER> buffer{};
    // These copies give terminated strings to pass to the library, since a string_view need not
    // end in a zero.
    const std::u16string s(section);
    const std::u16string k(key);
    const std::u16string d(defaultText);
    SMAPI_GetProfileString(s.c_str(), k.c_str(), d.c_str(), buffer.data());
    return std::u16string(buffer.data());
}

std::uint32_t TavikSkin::skinCode() const
{
    return SMAPI_GetSkinCode();
}

} // namespace vordel::launcher
