// The launcher's skin: layout, button bitmaps, window names, help texts, the
// application icon, text colours and the caption override file.
#define SKIN_LIBRARY_BUILD
#include "skins/SkinApi.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/profile/PrivateProfile.h"
#include "skins/common/SkinSupport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using vordel::skin::asSigned;
using vordel::skin::FourIds;

namespace {

// Picture number passed to loadPicture for the icon of resource 48.
constexpr std::uint16_t kIconGroup = 128;
// 255 units, leaving one unit of the 256-unit buffer for the terminator.
constexpr std::size_t kProfileMaxUnits = SMAPI_PROFILE_BUFFER - 1;

// Layout rectangles by signed resource number. Listed numbers with an all-zero rectangle still get
// it written; unlisted numbers outside 19 to 24 give nothing, so the caller's rect stays
// untouched.
std::optional<platform::Rect> launcherRect(std::int16_t n)
{
    switch (n) {
    case 0: return platform::Rect{0, 0, 1000, 750};
    case 1: return platform::Rect{15, 694, 209, 735};
    case 2: return platform::Rect{209, 694, 403, 735};
    case 3: return platform::Rect{0, 0, 0, 0};
    case 4: return platform::Rect{403, 694, 597, 735};
    case 5: return platform::Rect{597, 694, 791, 735};
    case 6: return platform::Rect{0, 0, 0, 0};
    case 7: return platform::Rect{791, 694, 985, 735};
    case 8: return platform::Rect{0, 0, 0, 0};
    case 9: return platform::Rect{867, 46, 923, 102};
    case 10: return platform::Rect{100, 300, 100, 300};
    case 11: return platform::Rect{710, 527, 810, 557};
    case 12: return platform::Rect{710, 574, 1010, 604};
    case 13: return platform::Rect{700, 37, 870, 69};
    case 16: return platform::Rect{0, 0, 766, 492};
    case 17: return platform::Rect{10, 42, 750, 472};
    case 18: return platform::Rect{22, 62, 562, 454};
    case 32: return platform::Rect{0, 0, 1014, 510};
    case 33: return platform::Rect{0, 0, 0, 0};
    case 34:
    case 35:
    case 36: return platform::Rect{60, 6, 940, 666};
    case 64: return platform::Rect{0, 0, 300, 100};
    case 65: return platform::Rect{18, 46, 146, 84};
    case 66: return platform::Rect{154, 46, 282, 84};
    case 67: return platform::Rect{266, 0, 298, 32};
    default: break;
    }
    // Numbers 19 to 24 share one column and a height of 28. For example, 22 takes tops[3] = 352
    // and gives {574, 352, 740, 380}.
    if (n >= 19 && n <= 24) {
        constexpr std::int32_t tops[] = {70, 110, 150, 352, 392, 431};
        const std::int32_t y = tops[n - 19];
        return platform::Rect{574, y, 740, y + 28};
    }
    return std::nullopt;
}

// Four picture numbers per button, handed to loadFour in the order normal, over, pressed, fourth;
// unlisted numbers have no set.
std::optional<FourIds> launcherButtonSet(std::int16_t n)
{
    switch (n) {
    case 1: return FourIds{241, 242, 243, 244};
    case 2: return FourIds{221, 222, 223, 224};
    case 4: return FourIds{213, 214, 215, 216};
    case 5: return FourIds{209, 210, 211, 212};
    case 7: return FourIds{201, 202, 203, 204};
    case 9: return FourIds{245, 246, 247, 248};
    case 65: return FourIds{363, 364, 362, 361};
    case 66: return FourIds{367, 368, 366, 365};
    case 67: return FourIds{371, 372, 370, 369};
    default: return std::nullopt;
    }
}

// Captions for the listed numbers only; the caller clears the buffer for any other number.
std::optional<std::u16string_view> nameText(std::int16_t n)
{
    switch (n) {
    case 0: return u"Tavik";
    case 1: return u"TAVIK SETUP";
    case 2: return u"DVR SETUP";
    case 3: return u"VIEWER";
    case 4: return u"BACKUP";
    case 5: return u"PLAYER";
    case 7: return u"TRANSMITTER";
    default: return std::nullopt;
    }
}

// Help texts carry their own "\r\n" line breaks. copyText cuts them to the help buffer size.
std::optional<std::u16string_view> helpText(std::int16_t n)
{
    switch (n) {
    case 0: return u"Tavik";
    case 1: return u"Sets IP address of DVR to which users want to access. ";
    case 2: return u"Enables user to change settings in MENU of DVR via \r\nnetwork at Remote PC. ";
    case 3:
        return u"Enables user to see live images via network at remote PC. \r\nImages transmitted are in JPEG2000 "
               u"algorithm for better picture quality. ";
    case 4:
        return u"Enables user to back up images via network at remote PC. \r\nImages transmitted are in JPEG2000 "
               u"algorithm for better \r\npicture quality. ";
    case 5: return u"Enables user to see playback of back-up images. ";
    case 6:
        return u"Enables user to see live or playback images in JPEG2000 algorithm \r\nat remote PC and also back up in "
               u"avi format. Images transmitted are \r\nin JPEG2000 algorithm for better picture quality. ";
    case 7:
        return u"Enables user to control DVR at remote PC just as user is \r\nin front of DVR. DVR with built-in "
               u"transmitter transmits live \r\nor playback images in H.264 algorithm at surprisingly high \r\nspeed. "
               u"If user enters into playback mode, local DVR also \r\nmoves to playback mode to send playback images "
               u"to remote \r\nPC at the highest speed. ";
    case 8:
        return u"Enables user to access to many DVRs installed at different location \r\nvia IP network at remote PC. "
               u"Images transmitted are in JPEG2000 \r\nalgorithm for better picture quality. ";
    case 48: return u"&About TAVIK";
    case 49: return u"TAVIK Version 1.0";
    case 50: return u"Copyright (C) Vordel. All rights reserved.";
    default: return std::nullopt;
    }
}

// Value of `key` in `section` of CONFIG/Title.ini, read through the system
// code page as the program's other INI files are.
std::u16string titleProfileValue(const char16_t* section, const char16_t* key, const char16_t* defaultText)
{
    const platform::CodePage& codePage = platform::CodePage::system();
    // A null default reads as empty. A null section or key skips the file and returns the default.
    const std::u16string_view defaultView = defaultText ? std::u16string_view(defaultText) : std::u16string_view();
    if (section == nullptr || key == nullptr)
        return std::u16string(defaultView);
    const std::filesystem::path file = platform::configDirectory() / "Title.ini";
    // A generous byte limit: the cut to 255 units is made after conversion.
    constexpr std::size_t kByteLimit = 4 * SMAPI_PROFILE_BUFFER + 1;
    // The value comes back in system code page bytes and is converted to UTF-16 only afterwards.
    const std::string value = platform::GetPrivateProfileString(
        codePage.fromUtf16(section), codePage.fromUtf16(key), codePage.fromUtf16(defaultView), kByteLimit, file);
    return codePage.toUtf16(value);
}

} // namespace

void SMAPI_GetResourceRect(std::uint16_t number, platform::Rect* rect)
{
    // A null rect or an unknown number leaves everything as it was.
    if (rect == nullptr)
        return;
    if (const auto found = launcherRect(asSigned(number)))
        *rect = *found;
}

// Only 0, 16 and 64 have a single bitmap. Each call loads a new picture, which the caller deletes
// with DeleteBitmap.
HBITMAP SMAPI_GetResourceBitmapHandle(std::uint16_t number)
{
    switch (asSigned(number)) {
    case 0: return vordel::skin::loadPicture(vordel::skin::skinArt(), 200);
    case 16: return vordel::skin::loadPicture(vordel::skin::skinArt(), 350);
    case 64: return vordel::skin::loadPicture(vordel::skin::skinArt(), 360);
    default: return nullptr;
    }
}

void SMAPI_GetResourceBitmapHandle(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                   HBITMAP* fourth)
{
    const std::int16_t n = asSigned(number);
    // Numbers 19 to 24 have a rectangle but no pictures; all four outputs go through setFourNone.
    if (n >= 19 && n <= 24) {
        vordel::skin::setFourNone(normal, over, pressed, fourth);
        return;
    }
    // Numbers without a set leave all four outputs untouched.
    if (const auto ids = launcherButtonSet(n))
        vordel::skin::loadFour(vordel::skin::skinArt(), *ids, normal, over, pressed, fourth);
}

void SMAPI_GetResourceBitmapHandleEx(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                     HBITMAP* fourth)
{
    const std::int16_t n = asSigned(number);
    // No number in this skin gets pictures here. Only 10, 17 and 18 have their outputs set through
    // setFourNone; every other number leaves them as they were.
    if (n == 10 || n == 17 || n == 18)
        vordel::skin::setFourNone(normal, over, pressed, fourth);
}

void SMAPI_GetResourceNameString(std::uint16_t number, char16_t* buffer)
{
    // Known text is copied cut to the caption buffer; unknown numbers clear it.
    if (const auto text = nameText(asSigned(number)))
        vordel::skin::copyText(*text, buffer, SMAPI_NAME_BUFFER);
    else
        vordel::skin::clearText(buffer, SMAPI_NAME_BUFFER);
}

void SMAPI_GetResourceHelpString(std::uint16_t number, char16_t* buffer)
{
    // The same rule as captions, with the 1024-unit help buffer.
    if (const auto text = helpText(asSigned(number)))
        vordel::skin::copyText(*text, buffer, SMAPI_HELP_BUFFER);
    else
        vordel::skin::clearText(buffer, SMAPI_HELP_BUFFER);
}

HICON SMAPI_GetResourceIconHandle(std::uint16_t number)
{
    // Only number 48 has an icon; every other number gives null.
    if (asSigned(number) != 48)
        return nullptr;
    // Loaded once and shared for the life of the library.
    static const std::unique_ptr<const platform::Bitmap> icon(
        vordel::skin::loadPicture(vordel::skin::skinArt(), kIconGroup));
    // The same pointer on every call; the unique_ptr frees it when the library unloads, so callers
    // never delete it.
    return icon.get();
}

void SMAPI_GetTextColorValue(std::uint16_t number, std::uint32_t* colour)
{
    if (colour == nullptr)
        return;
    // Only 10 to 13 have colours; other numbers leave *colour as it was.
    switch (asSigned(number)) {
    case 10: *colour = 0x00460A0A; break;
    case 11:
    case 12:
    case 13: *colour = 0x0001FEFE; break;
    default: break;
    }
}

std::uint32_t SMAPI_GetSkinCode()
{
    // This skin reports 0 as its skin code.
    return 0;
}

std::uint32_t SMAPI_GetProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultText,
                                     char16_t* buffer)
{
    // A null buffer returns 0 without reading the file.
    if (buffer == nullptr)
        return 0;
    std::u16string value = titleProfileValue(section, key, defaultText);
    // The value is cut to 255 units before copying. For example, a 300-unit value comes back as
    // 255 units plus the terminator.
    if (value.size() > kProfileMaxUnits)
        value.resize(kProfileMaxUnits);
    vordel::skin::copyText(value, buffer, SMAPI_PROFILE_BUFFER);
    // The count is taken from the buffer after copying, so a value with an embedded zero unit
    // reports only the units before it.
    return static_cast<std::uint32_t>(std::char_traits<char16_t>::length(buffer));
}
