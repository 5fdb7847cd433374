/*
 * Finds pictures compiled into the skin library by id and decodes them into bitmaps for the skin's
 * callers, and fills the caller's UTF-16 text buffers. loadFour and setFourNone fill up to four
 * state slots and skip any null slot. copyText always ends the text with a terminator and never
 * cuts a surrogate pair in half.
 */
#include "skins/common/SkinSupport.h"

#include "libs/BitmapPackLib/SkinPicture.h"

#include <algorithm>

namespace vordel::skin {

HBITMAP loadPicture(std::span<const EmbeddedPicture> art, std::uint16_t id)
{
    // The search is linear, and the first entry with a matching id wins.
    const auto found = std::find_if(art.begin(), art.end(), [id](const EmbeddedPicture& p) { return p.id == id; });
    if (found == art.end())
        return nullptr;
    auto decoded = skinpack::decodeIndexed(found->width, found->height,
                                           std::span(found->palette, found->colours),
                                           std::span(found->packed, found->packedSize));
    // A failed decode also gives null, the same as an unknown id. On success the caller receives a
    // heap-allocated Bitmap.
    return decoded ? new platform::Bitmap(std::move(*decoded)) : nullptr;
}

void loadFour(std::span<const EmbeddedPicture> art, const FourIds& ids, HBITMAP* normal, HBITMAP* over,
              HBITMAP* pressed, HBITMAP* fourth)
{
    HBITMAP* outputs[4] = {normal, over, pressed, fourth};
    for (std::size_t i = 0; i < 4; ++i) {
        // A null slot means the caller wants no picture for that state, so its id is never looked
        // up.
        if (outputs[i] != nullptr)
            *outputs[i] = loadPicture(art, ids[i]);
    }
}

void setFourNone(HBITMAP* normal, HBITMAP* over, HBITMAP* pressed, HBITMAP* fourth)
{
    for (HBITMAP* output : {normal, over, pressed, fourth}) {
        if (output != nullptr)
            *output = nullptr;
    }
}

void copyText(std::u16string_view text, char16_t* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // One place is kept for the terminator. For example, size 4 with text "abcdef" gives count 3,
    // so the buffer holds "abc".
    std::size_t count = std::min(text.size(), size - 1);
    // Never leave half of a surrogate pair at the cut.
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF)
        --count;
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
}

void clearText(char16_t* buffer, std::size_t size)
{
    if (buffer != nullptr)
        std::fill_n(buffer, size, char16_t(0));
}

} // namespace vordel::skin
