// The backup control's skin: its window layout and button bitmaps. The
// layout is regular, so the tables are given by their rules.
#define SKIN_LIBRARY_BUILD
#include "skins/SkinApi.h"

#include "skins/common/SkinSupport.h"

#include <optional>

using vordel::skin::asSigned;
using vordel::skin::FourIds;

namespace {

// Every arrow rectangle is this many pixels wide and 12 pixels tall; the up and down arrows of a
// pair touch, because the down arrow starts 12 pixels lower.
constexpr std::int32_t kArrowWidth = 13;

// Up and down arrow pairs: two rows of five columns 56 pixels apart.
std::optional<platform::Rect> arrowRect(std::int16_t n)
{
    // Numbers 11 to 30 are the arrows, ten to a row: 11 to 20 form the first row and 21 to 30 the
    // second. Any other number returns nullopt, so backupRect can try this lookup before its range
    // checks.
    if (n < 11 || n > 30)
        return std::nullopt;
    const bool secondRow = n >= 21;
    // The offset within a row selects the column pair (k) and the arrow (even offset is up, odd is
    // down). For n = 14 the offset is 3, so k = 1 and the arrow is down, giving x = 473 and top =
    // 409 + 12 = 421, which is the rectangle {473, 421, 486, 433}.
    const std::int32_t k = (n - (secondRow ? 21 : 11)) / 2;
    const bool down = (n - (secondRow ? 21 : 11)) % 2 == 1;
    const std::int32_t x = 417 + 56 * k;
    const std::int32_t top = (secondRow ? 447 : 409) + (down ? 12 : 0);
    return platform::Rect{x, top, x + kArrowWidth, top + 12};
}

// Explicit numbers are checked first, then the arrow block, then three ranges. None of these
// overlap: 4104 and 4105 sit between the 4097–4103 and 4106–4110 ranges, and 8192–8195 come before
// 8196. An unknown number returns nullopt.
std::optional<platform::Rect> backupRect(std::int16_t n)
{
    switch (n) {
    case 0:
    // Numbers 0 and 1 share the full 880 × 660 window rectangle. They are also the two numbers
    // that have whole-window bitmaps in the single-argument SMAPI_GetResourceBitmapHandle.
    case 1: return platform::Rect{0, 0, 880, 660};
    case 2:
    case 9: return platform::Rect{835, 10, 867, 42};
    case 3: return platform::Rect{89, 493, 241, 531};
    case 4: return platform::Rect{247, 493, 399, 531};
    case 5: return platform::Rect{89, 537, 241, 575};
    case 6: return platform::Rect{247, 537, 399, 575};
    case 7: return platform::Rect{642, 250, 794, 288};
    case 8: return platform::Rect{561, 524, 713, 562};
    case 10: return platform::Rect{629, 272, 713, 310};
    case 31: return platform::Rect{450, 428, 450, 428};
    case 4096: return platform::Rect{640, 18, 801, 38};
    case 4104: return platform::Rect{634, 160, 802, 186};
    case 4105: return platform::Rect{634, 202, 802, 228};
    case 8192: return platform::Rect{367, 198, 642, 224};
    case 8193: return platform::Rect{367, 238, 641, 264};
    case 8194: return platform::Rect{367, 278, 625, 304};
    case 8195: return platform::Rect{367, 320, 463, 346};
    default: break;
    }
    if (const auto arrow = arrowRect(n))
        return arrow;
    if (n >= 4097 && n <= 4103) {
        constexpr std::int32_t tops[] = {175, 217, 259, 300, 341, 383, 424};
        // Index n − 4097 is always 0 to 6 inside this range, so the seven-entry table cannot be
        // overrun. Every rectangle is 168 × 26 at x = 236.
        const std::int32_t y = tops[n - 4097];
        return platform::Rect{236, y, 404, y + 26};
    }
    if (n >= 4106 && n <= 4110) {
        constexpr std::int32_t tops[] = {379, 504, 545, 421, 463};
        // The tops are looked up by position, not sorted by height. For n = 4107 the top is 504,
        // giving {607, 504, 802, 530}.
        const std::int32_t y = tops[n - 4106];
        return platform::Rect{607, y, 802, y + 26};
    }
    if (n >= 8196 && n <= 8205) {
        constexpr std::int32_t lefts[] = {367, 443, 499, 555, 611};
        constexpr std::int32_t widths[] = {50, 30, 30, 30, 30};
        // The ten numbers form two rows of five boxes. The column comes from the remainder and the
        // row from whether n is at most 8200. For n = 8203, k = 2 and top = 447, giving {499, 447,
        // 529, 471}.
        const std::int32_t k = (n - 8196) % 5;
        const std::int32_t top = n <= 8200 ? 409 : 447;
        return platform::Rect{lefts[k], top, lefts[k] + widths[k], top + 24};
    }
    return std::nullopt;
}

// Four bitmap identifiers for each button. These are passed to loadFour in the order normal, over,
// pressed, fourth.
std::optional<FourIds> backupButtonSet(std::int16_t n)
{
    switch (n) {
    case 2: return FourIds{107, 108, 109, 110};
    case 3: return FourIds{111, 112, 113, 114};
    case 4: return FourIds{119, 120, 121, 122};
    case 5: return FourIds{123, 124, 125, 126};
    case 6: return FourIds{127, 128, 129, 130};
    case 7: return FourIds{139, 140, 141, 142};
    case 8: return FourIds{103, 104, 105, 106};
    case 9: return FourIds{155, 156, 157, 158};
    case 10: return FourIds{115, 116, 117, 118};
    case 31: return FourIds{151, 152, 153, 154};
    default: break;
    }
    // The arrow numbers share two sets by parity. Even n is the lower (down) arrow of its pair in
    // arrowRect, odd n the upper one: for example 12 is down and 11 is up.
    if (n >= 11 && n <= 30)
        return n % 2 == 0 ? FourIds{131, 132, 133, 134} : FourIds{135, 136, 137, 138};
    return std::nullopt;
}

} // namespace

void SMAPI_GetResourceRect(std::uint16_t number, platform::Rect* rect)
{
    // A null output pointer is ignored. An unknown number leaves *rect as the caller filled it.
    if (rect == nullptr)
        return;
    if (const auto found = backupRect(asSigned(number)))
        *rect = *found;
}

// Only numbers 0 and 1 yield a bitmap, loaded from this library's art. Every other number returns
// nullptr.
HBITMAP SMAPI_GetResourceBitmapHandle(std::uint16_t number)
{
    switch (asSigned(number)) {
    case 0: return vordel::skin::loadPicture(vordel::skin::skinArt(), 101);
    case 1: return vordel::skin::loadPicture(vordel::skin::skinArt(), 102);
    default: return nullptr;
    }
}

void SMAPI_GetResourceBitmapHandle(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                   HBITMAP* fourth)
{
    // For numbers without a set, none of the four outputs are written.
    if (const auto ids = backupButtonSet(asSigned(number)))
        vordel::skin::loadFour(vordel::skin::skinArt(), *ids, normal, over, pressed, fourth);
}

void SMAPI_GetResourceBitmapHandleEx(std::uint16_t number, HBITMAP* normal, HBITMAP* over, HBITMAP* pressed,
                                     HBITMAP* fourth)
{
    // Numbers 4 and 6 also have ordinary sets in backupButtonSet. This entry point hands them
    // their second set of four pictures, and it writes nothing for any other number.
    switch (asSigned(number)) {
    case 4: vordel::skin::loadFour(vordel::skin::skinArt(), {147, 148, 149, 150}, normal, over, pressed, fourth); break;
    case 6: vordel::skin::loadFour(vordel::skin::skinArt(), {143, 144, 145, 146}, normal, over, pressed, fourth); break;
    default: break;
    }
}

std::uint32_t SMAPI_GetSkinCode()
{
    return 0;
}
