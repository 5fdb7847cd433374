#pragma once

#include "skins/common/EmbeddedArt.h"
#include "platform/Bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vordel::skin {

// Resource numbers are compared as signed 16-bit values: 32768 and up become
// negative and match no table.
constexpr std::int16_t asSigned(std::uint16_t number)
{
    return static_cast<std::int16_t>(number);
}

// A new bitmap decoded from picture `id` of `art`; null when absent or damaged.
HBITMAP loadPicture(std::span<const EmbeddedPicture> art, std::uint16_t id);

// Four pictures, in output order; a null output pointer is skipped.
using FourIds = std::array<std::uint16_t, 4>;
void loadFour(std::span<const EmbeddedPicture> art, const FourIds& ids, HBITMAP* normal, HBITMAP* over,
              HBITMAP* pressed, HBITMAP* fourth);
// Sets every non-null output to null.
void setFourNone(HBITMAP* normal, HBITMAP* over, HBITMAP* pressed, HBITMAP* fourth);

// Copies `text` into `buffer` of `size` units, cut to size - 1 and terminated.
void copyText(std::u16string_view text, char16_t* buffer, std::size_t size);
// Zeroes all `size` units of `buffer`.
void clearText(char16_t* buffer, std::size_t size);

} // namespace vordel::skin
