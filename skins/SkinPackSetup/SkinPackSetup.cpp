// The remote setup control's skin: caption strings by number, a vendor
// number, one text colour and a few rectangles. It holds no bitmaps.
#define SKIN_LIBRARY_BUILD
#include "skins/SkinApi.h"

#include "skins/common/SkinSupport.h"

#include <optional>
#include <string_view>

using vordel::skin::asSigned;

namespace vordel::skin {
// This library contains no pictures.
std::span<const EmbeddedPicture> skinArt()
{
    // Returns an empty span, so every picture lookup in this library searches an empty art set.
    return {};
}
} // namespace vordel::skin

namespace {

// Picture number passed to loadPicture for the numbers that ask for a bitmap. No picture can match
// it, because skinArt is empty.
constexpr std::uint16_t kMissingBitmap = 2000;

std::optional<platform::Rect> setupRect(std::int16_t n)
{
    // Numbers 0 to 3 and 12 to 15 are listed one by one. Numbers 4 to 11 follow a rule, and
    // everything else returns nullopt.
    switch (n) {
    case 0: return platform::Rect{0, 0, 1014, 556};
    case 1: return platform::Rect{802, 84, 1002, 167};
    case 2: return platform::Rect{810, 38, 900, 58};
    case 3: return platform::Rect{900, 38, 990, 58};
    case 12: return platform::Rect{800, 298, 1000, 348};
    case 13: return platform::Rect{900, 298, 1100, 348};
    case 14: return platform::Rect{810, 350, 980, 380};
    case 15: return platform::Rect{863, 726, 1010, 765};
    default: break;
    }
    // Eight 200 × 50 boxes at x = 810, with their tops taken by position. For n = 7 the top is
    // tops[3] = 138, giving {810, 138, 1010, 188}.
    if (n >= 4 && n <= 11) {
        constexpr std::int32_t tops[] = {68, 88, 118, 138, 168, 188, 218, 238};
        const std::int32_t y = tops[n - 4];
        return platform::Rect{810, y, 1010, y + 50};
    }
    return std::nullopt;
}

// The string table; identifiers equal the numbers that ask for them.
// 112 and 176 are accepted and have no text.
std::optional<std::u16string_view> caption(std::int16_t n)
{
    // Numbers missing from the switch, such as 5, 7 or 16, return nullopt. The caller then clears
    // the buffer instead of copying text.
    switch (n) {
    case 1: return u"Press the connect button";
    case 2: return u"MANUAL";
    case 3: return u"DDNS";
    case 4: return u"■ ADDRESS";
    case 6: return u"■ PORT NUMBER";
    case 8: return u"■ ID";
    case 10: return u"■ PASSWORD";
    case 12: return u"CONNECT";
    case 13: return u"DISCONNECT";
    case 14: return u"VERSION UNKNOWN";
    case 15: return u"CLOSE";
    case 18: return u"Configuration";
    case 19: return u"Record";
    case 20: return u"External";
    case 21: return u"Camera";
    case 22: return u"Alarm";
    case 23: return u"Buzzer";
    case 24: return u"Camera";
    case 25: return u"Event Popup";
    case 26: return u"Interval";
    case 27: return u"Motion";
    case 28: return u"Password";
    case 29: return u"Date/Time";
    case 30: return u"Record Configuration";
    case 31: return u"Record Schedule";
    case 32: return u"Record Holiday";
    case 33: return u"Audio";
    case 34: return u"RS-232C";
    case 42: return u"▶  CHANNEL";
    case 43: return u"CAMERA";
    case 44: return u"UPDATE";
    case 45: return u"ON";
    case 46: return u"OFF";
    case 64: return u"CAMERA SETUP";
    case 65: return u"■ CHANNEL ID";
    case 66: return u"■ COVERT";
    case 67: return u"■ REC";
    case 68: return u"● ";
    case 69: return u"COVERT";
    case 70: return u"REC";
    case 80: return u"ALARM SETUP";
    case 81: return u"▶  RELAY OUT";
    case 82: return u"▶  ALARM INPUT";
    case 83: return u"▶  DURATION";
    case 84: return u"NORMAL OPEN";
    case 85: return u"NORMAL CLOSE";
    case 86: return u"DISABLE";
    case 96: return u"BUZZER SETUP";
    case 97: return u"▶  KEY";
    case 98: return u"▶  VIDEO LOSS";
    case 99: return u"▶  ALARM ACTIVE";
    case 100: return u"▶  MOTION DETECTION";
    case 112: return u"";
    case 128: return u"DATE/TIME SETUP";
    case 129: return u"▶  CURRENT DATE/TIME";
    case 130: return u"▶  DVR TIME";
    case 131: return u"DST";
    case 132: return u"▶  TIME ZONE";
    case 144: return u"EVENT POPUP SETUP";
    case 145: return u"▶  POPUP";
    case 146: return u"▶  EVENT";
    case 147: return u"ALARM";
    case 148: return u"MOTION";
    case 149: return u"▶  DWELL TIME";
    case 160: return u"INTERVAL SETUP";
    case 161: return u"▣ SWITCHING INTERVAL";
    case 162: return u"▶  SEQUENCE";
    case 163: return u"▶  PIP";
    case 164: return u"▶  SPOT MONITOR";
    case 165: return u"▣ EVENT RECORD";
    case 166: return u"▶  EVENT UPDATE TIME";
    case 167: return u"▣ TIMEOUT";
    case 168: return u"▶  MENU";
    case 176: return u"";
    case 192: return u"PASSWORD SETUP";
    case 193: return u"▶  ID";
    case 194: return u"▶  PASSWORD";
    case 195: return u"▶  NEW  PASSWORD";
    case 196: return u"▶  CONFIRM PASSWORD";
    case 197: return u"MANAGER";
    case 198: return u"USER";
    case 199: return u"PLEASE SELECT USER ID";
    case 200: return u"PASSWORD INPUT";
    case 201: return u"NEW PASSWORD INPUT";
    case 202: return u"RETRY NEW PASSWORD INPUT";
    case 203: return u"SAME PASSWORD EXIST";
    case 204: return u"CHANGE PASSWORD COMPLETE";
    case 205: return u"NEW PASSWORD INPUT ERROR";
    case 206: return u"CURRENT PASSWORD ERROR";
    case 272: return u"RECORD SETUP";
    case 273: return u"▶  OVERWRITE";
    case 274: return u"▶  QUALITY";
    case 275: return u"▶  FPS";
    case 276: return u"BASIC";
    case 277: return u"NORMAL";
    case 278: return u"NORMAL";
    case 279: return u"HIGH";
    case 280: return u"HIGHEST";
    case 288: return u"SCHEDULE SETUP";
    case 289: return u"■ ALARM";
    case 290: return u"■ MOTION";
    case 291: return u"■ CONTINUOUS";
    case 292: return u"■ NONE";
    case 293: return u"ALARM";
    case 294: return u"MOTION";
    case 295: return u"CONTINUOUS";
    case 296: return u"NONE";
    case 297: return u"ALM + MOT";
    case 298: return u"ALM + CON";
    case 299: return u"MOT + CON";
    case 304: return u"HOLIDAY SETUP";
    case 305: return u"Mon";
    case 306: return u"Date";
    case 307: return u"Year";
    case 308: return u"DEL";
    case 309: return u"DEL ALL";
    case 384: return u"AUDIO SETUP";
    case 385: return u"▣ MIC VOLUME";
    case 386: return u"▶  MIC";
    case 387: return u"▣ AUDIO VOLUME";
    case 388: return u"▶  AUDIO CHANNEL";
    case 389: return u"AUDIO CHANNEL";
    case 390: return u"▶  INPUT";
    case 391: return u"▶  OUTPUT";
    case 392: return u"MUTE";
    case 400: return u"RS-232C SETUP";
    case 401: return u"▶  BAUDRATE";
    case 402: return u"▶  LENGTH";
    case 403: return u"▶  STOP BIT";
    case 404: return u"▶  PARITY";
    case 405: return u"▶  FLOW CONTROL";
    case 406: return u"NONE";
    case 407: return u"ODD";
    case 408: return u"EVEN";
    case 409: return u"SOFTWARE";
    case 410: return u"HARDWARE";
    default: return std::nullopt;
    }
}

} // namespace

void SMAPI_GetResourceRect(std::uint16_t number, platform::Rect* rect)
{
    // A null pointer is ignored. For an unknown number the caller's rectangle stays as it was.
    if (rect == nullptr)
        return;
    if (const auto found = setupRect(asSigned(number)))
        *rect = *found;
}

HBITMAP SMAPI_GetResourceBitmapHandle(std::uint16_t number)
{
    switch (asSigned(number)) {
    // Numbers 0, 1 and 17 all request the same missing picture. Whatever loadPicture returns for a
    // number absent from an empty set is passed through. All other numbers get nullptr without a
    // lookup.
    case 0:
    case 1:
    case 17: return vordel::skin::loadPicture(vordel::skin::skinArt(), kMissingBitmap);
    default: return nullptr;
    }
}

void SMAPI_GetResourceBitmapHandle(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                   HBITMAP* fourth)
{
    // Numbers 12, 13 and 15 return with all four outputs untouched. Every other number, including
    // unknown ones, has its four outputs set through setFourNone.
    switch (asSigned(number)) {
    case 12:
    case 13:
    case 15: return;
    default: vordel::skin::setFourNone(normal, over, pressed, fourth);
    }
}

void SMAPI_GetResourceBitmapHandleEx(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                     HBITMAP* fourth)
{
    // Only numbers 2 and 3 reach setFourNone here. For any other number the outputs keep whatever
    // the caller put in them.
    const std::int16_t n = asSigned(number);
    if (n == 2 || n == 3)
        vordel::skin::setFourNone(normal, over, pressed, fourth);
}

void SMAPI_GetResourceNameString(std::uint16_t number, char16_t* buffer)
{
    // Found text, including the empty entries, goes through copyText bounded by SMAPI_NAME_BUFFER.
    // Numbers without an entry go through clearText with the same bound.
    if (const auto text = caption(asSigned(number)))
        vordel::skin::copyText(*text, buffer, SMAPI_NAME_BUFFER);
    else
        vordel::skin::clearText(buffer, SMAPI_NAME_BUFFER);
}

void SMAPI_GetTextColorValue(std::uint16_t number, std::uint32_t* colour)
{
    // Only number 1 has a colour. A null pointer or any other number leaves the caller's value
    // unchanged.
    if (colour != nullptr && asSigned(number) == 1)
        *colour = 0x0001FEFE;
}

std::uint32_t SMAPI_GetVendorID()
{
    // Returns zero for every call.
    return 0;
}

std::uint32_t SMAPI_GetProfileString(const char16_t*, const char16_t*, const char16_t*, char16_t*)
{
    // All four arguments are ignored. The output buffer is never written, and the result is always
    // zero.
    return 0;
}
