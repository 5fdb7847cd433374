#pragma once

// The lookups every skin library answers by 16-bit resource number. Each
// library exports only its own subset; a client links the one it uses, and a
// library with the same exports can replace it to re-skin that client.
//
// Ownership: a returned bitmap is a new object the caller deletes with
// DeleteBitmap; an icon is shared and never freed. Outputs a lookup does not
// know are left untouched or cleared as each function says.

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <cstddef>
#include <cstdint>

#if defined(SKIN_LIBRARY_BUILD)
#define SMAPI_EXPORT __attribute__((visibility("default")))
#else
#define SMAPI_EXPORT
#endif

// Buffer sizes in UTF-16 units, terminator included.
inline constexpr std::size_t SMAPI_NAME_BUFFER = 30;
inline constexpr std::size_t SMAPI_HELP_BUFFER = 1024;
inline constexpr std::size_t SMAPI_PROFILE_BUFFER = 256;

// Rectangle of `number` into `*rect`; untouched when unknown or rect is null.
SMAPI_EXPORT void SMAPI_GetResourceRect(std::uint16_t number, platform::Rect* rect);
// One bitmap for `number`, or null.
SMAPI_EXPORT HBITMAP SMAPI_GetResourceBitmapHandle(std::uint16_t number);
// The four-state set (normal, pointer over, pressed, fourth): all four written or none.
SMAPI_EXPORT void SMAPI_GetResourceBitmapHandle(std::uint16_t number, HBITMAP* normal, HBITMAP* over,
                                                HBITMAP* pressed, HBITMAP* fourth);
// A second four-state set for a few numbers: all four written or none.
SMAPI_EXPORT void SMAPI_GetResourceBitmapHandleEx(std::uint16_t number, HBITMAP* normal, HBITMAP* over,
                                                  HBITMAP* pressed, HBITMAP* fourth);
// Caption into a buffer of SMAPI_NAME_BUFFER units (cut, terminated); cleared when unknown.
SMAPI_EXPORT void SMAPI_GetResourceNameString(std::uint16_t number, char16_t* buffer);
// Help text into a buffer of SMAPI_HELP_BUFFER units (cut, terminated); cleared when unknown.
SMAPI_EXPORT void SMAPI_GetResourceHelpString(std::uint16_t number, char16_t* buffer);
// Shared icon, or null.
SMAPI_EXPORT HICON SMAPI_GetResourceIconHandle(std::uint16_t number);
// Colour 0x00BBGGRR into `*colour`; untouched when unknown or colour is null.
SMAPI_EXPORT void SMAPI_GetTextColorValue(std::uint16_t number, std::uint32_t* colour);
// Customer variant code fixed at build time.
SMAPI_EXPORT std::uint32_t SMAPI_GetSkinCode();
// Vendor number fixed at build time.
SMAPI_EXPORT std::uint32_t SMAPI_GetVendorID();
// Caption override from the profile file: value of `key` in `section` (or
// `defaultText`) into a buffer of SMAPI_PROFILE_BUFFER units, at most 255
// units; returns the units copied.
SMAPI_EXPORT std::uint32_t SMAPI_GetProfileString(const char16_t* section, const char16_t* key,
                                                  const char16_t* defaultText, char16_t* buffer);

// The customer variant the launcher checks SMAPI_GetSkinCode against ("QKZT").
inline constexpr std::uint32_t SMAPI_SKIN_CODE_QKZT = 0x514B5A54;
