/*
 * Accumulates entries in insertion order, each holding its picture records already encoded.
 * build() lays them out as the header, then the table, then each entry's records back to back in
 * the same order. The checksum is written last.
 */
#include "libs/BitmapPackLib/SkinPackWriter.h"

#include "common/ByteWriter.h"
#include "libs/BitmapPackLib/Crc32.h"
#include "libs/BitmapPackLib/SkinPicture.h"

#include <algorithm>

namespace vordel::skinpack {

bool SkinPackWriter::has(std::uint32_t id) const
{
    // A linear search; the reader rejects a pack that repeats a number, so duplicates are refused
    // here.
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
}

bool SkinPackWriter::addRect(std::uint32_t id, const platform::Rect& rect)
{
    if (has(id))
        return false;
    m_entries.push_back(Entry{id, EntryKind::Rect, 0, rect, {}});
    return true;
}

bool SkinPackWriter::addBitmap(std::uint32_t id, const platform::Rect& rect, const platform::Bitmap& bitmap)
{
    Entry entry{id, EntryKind::Bitmap, 1, rect, {}};
    // The record is appended to the entry's own buffer, so a failed encode leaves m_entries
    // untouched.
    if (has(id) || !appendPictureRecord(bitmap, entry.pictures))
        return false;
    m_entries.push_back(std::move(entry));
    return true;
}

bool SkinPackWriter::addButton(std::uint32_t id, const platform::Rect& rect,
                               const std::array<platform::Bitmap, 4>& pictures)
{
    Entry entry{id, EntryKind::Button, 4, rect, {}};
    if (has(id))
        return false;
    for (const platform::Bitmap& picture : pictures) {
        // A failure on any of the four pictures drops the whole entry; a bad disabled picture, for
        // example, discards the three already encoded.
        if (!appendPictureRecord(picture, entry.pictures))
            return false;
    }
    m_entries.push_back(std::move(entry));
    return true;
}

std::vector<std::uint8_t> SkinPackWriter::build() const
{
    // For example, two entries with 300 and 0 record bytes give tableEnd 32 + 2 * 40 = 112 and a
    // total of 412.
    const std::size_t tableEnd = kHeaderSize + m_entries.size() * kEntrySize;
    std::size_t total = tableEnd;
    for (const Entry& entry : m_entries)
        total += entry.pictures.size();

    ByteWriter file(total);
    file.bytes(0, std::span(reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic))
        .u32(8, kVersion)
        .u32(12, std::uint32_t(m_entries.size()))
        .u32(16, std::uint32_t(total))
        .u32(20, m_productId);
    std::size_t dataAt = tableEnd;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        const std::size_t at = kHeaderSize + i * kEntrySize;
        file.u32(at, entry.id)
            .u16(at + 4, std::uint16_t(entry.kind))
            .u16(at + 6, entry.pictureCount)
            .i32(at + 8, entry.rect.left)
            .i32(at + 12, entry.rect.top)
            .i32(at + 16, entry.rect.right)
            .i32(at + 20, entry.rect.bottom)
            .u32(at + 24, entry.pictures.empty() ? 0 : std::uint32_t(dataAt))
            .u32(at + 28, std::uint32_t(entry.pictures.size()));
        file.bytes(dataAt, entry.pictures);
        dataAt += entry.pictures.size();
    }
    // The checksum is taken before its own field is written, over the same bytes the reader checks
    // with that field counted as zero.
    file.u32(kCrcOffset, crc32(file.buffer()));
    return file.take();
}

} // namespace vordel::skinpack
