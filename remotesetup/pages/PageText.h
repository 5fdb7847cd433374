#pragma once

#include "remotesetup/pages/SetupSkin.h"

#include <cstdint>
#include <string>
#include <string_view>

// Small text pieces the configuration pages compose from skin captions.
namespace vordel::remotesetup::pagetext {

inline constexpr std::uint16_t kCaptionCamera = 43;  // "CAMERA"
inline constexpr std::uint16_t kCaptionOn = 45;      // "ON"
inline constexpr std::uint16_t kCaptionOff = 46;     // "OFF"

// `value` in decimal, zero-padded to at least `minDigits` digits.
std::u16string decimal(int value, int minDigits = 1);
// "%s %s": two words with one blank between them.
std::u16string words(std::u16string_view first, std::u16string_view second);
// "ON" or "OFF" from the skin.
std::u16string onOff(const SetupSkin& skin, bool on);
// An entry of a page's camera list: "CAMERA 1" for camera 0.
std::u16string cameraEntry(const SetupSkin& skin, int camera);
// An entry of a page's list of camera groups, by camera numbers: "CAMERA [5-8]".
std::u16string cameraGroup(std::u16string_view camera, int firstNumber, int lastNumber);

} // namespace vordel::remotesetup::pagetext
