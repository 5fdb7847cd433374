#pragma once

#include "libs/BitmapPackLib/SkinPackFormat.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vordel::skinpack {

// Collects rectangles and pictures and writes a skin pack file image
// (layout in SkinPackFormat.h). Used by the artwork generator and by tests.
class SkinPackWriter {
public:
    void setProductId(std::uint32_t productId) { m_productId = productId; }

    // Each add returns false (and adds nothing) for a number already added or
    // a picture that cannot be stored.
    bool addRect(std::uint32_t id, const platform::Rect& rect);
    bool addBitmap(std::uint32_t id, const platform::Rect& rect, const platform::Bitmap& bitmap);
    // Pictures in the order normal, hover, pressed, disabled.
    bool addButton(std::uint32_t id, const platform::Rect& rect, const std::array<platform::Bitmap, 4>& pictures);

    // The complete file image.
    std::vector<std::uint8_t> build() const;

private:
    struct Entry {
        std::uint32_t id = 0;
        EntryKind kind = EntryKind::Rect;
        std::uint16_t pictureCount = 0;
        platform::Rect rect;
        std::vector<std::uint8_t> pictures;
    };

    bool has(std::uint32_t id) const;

    std::vector<Entry> m_entries;
    std::uint32_t m_productId = 0;
};

} // namespace vordel::skinpack
