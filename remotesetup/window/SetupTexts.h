#pragma once

#include <string_view>

// Texts the setup window shows in its boxes and message panel besides the
// skin's captions. The first four are the system's own words, spelling included.
namespace vordel::remotesetup::texts {

inline constexpr std::u16string_view kOnlyAdmin = u"Only Admin has authority to access";
inline constexpr std::u16string_view kOnlyAdminCaption = u"Connetion Error";
inline constexpr std::u16string_view kConnectionError = u"Connetion Error";
inline constexpr std::u16string_view kConnectionErrorCaption = u"Error";

// The recorder logged the operator in but never reported its menu information ready.
inline constexpr std::u16string_view kNoMenu = u"NO MENU INFORMATION FROM THE DVR. PRESS DISCONNECT.";
// Some menu sections arrived short, oversized or not at all (the numbers follow).
inline constexpr std::u16string_view kIncompleteMenu = u"INCOMPLETE MENU INFORMATION FROM THE DVR. SECTIONS:";
// The link closed while connected; the pages stay on screen for reading.
inline constexpr std::u16string_view kConnectionLost = u"CONNECTION TO THE DVR LOST";

} // namespace vordel::remotesetup::texts
