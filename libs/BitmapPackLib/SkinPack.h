#pragma once

#include "libs/BitmapPackLib/SkinPackFormat.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vordel::skinpack {

// A skin pack checked whole when it is opened: header, checksum, table and
// every picture record. Lookups read only from the checked image and hand
// out new bitmaps the caller owns.
class SkinPack {
public:
    struct Opened;

    // Checks `bytes` and keeps a copy; an error value for a damaged image.
    static Opened fromBytes(std::vector<std::uint8_t> bytes);

    std::uint32_t productId() const { return m_productId; }
    std::size_t entryCount() const { return m_entries.size(); }
    // Rectangle of any entry, or nothing for a number the pack does not hold.
    std::optional<platform::Rect> rect(std::uint32_t id) const;
    // Picture of a bitmap entry; null for any other number.
    std::unique_ptr<platform::Bitmap> bitmap(std::uint32_t id) const;
    // The four pictures of a button entry; all null for any other number.
    std::array<std::unique_ptr<platform::Bitmap>, 4> button(std::uint32_t id) const;

private:
    struct Entry {
        EntryKind kind = EntryKind::Rect;
        platform::Rect rect;
        std::vector<std::size_t> pictureOffsets;   // into m_bytes
    };

    std::unique_ptr<platform::Bitmap> picture(const Entry& entry, std::size_t index) const;

    std::vector<std::uint8_t> m_bytes;
    std::map<std::uint32_t, Entry> m_entries;
    std::uint32_t m_productId = 0;
};

struct SkinPack::Opened {
    PackError error = PackError::None;
    std::unique_ptr<SkinPack> pack;   // set exactly when error is None
};

} // namespace vordel::skinpack
