/*
 * Opens a skin pack image in three steps: it checks the header and checksum, walks the entry
 * table, and decodes every picture record once. Only each entry's rectangle and record offsets
 * into the kept image are stored. Each lookup decodes the stored record again, so every caller
 * gets a new bitmap of its own.
 */
#include "libs/BitmapPackLib/SkinPack.h"

#include "common/ByteReader.h"
#include "libs/BitmapPackLib/Crc32.h"
#include "libs/BitmapPackLib/SkinPicture.h"

#include <algorithm>
#include <cstring>

namespace vordel::skinpack {

namespace {

PackError checkHeader(std::span<const std::uint8_t> bytes)
{
    // Only as many magic bytes as the image holds are compared. A 5-byte file reading VDSKP is
    // therefore Truncated rather than BadMagic, while an empty one is BadMagic.
    const std::size_t magicBytes = std::min(bytes.size(), sizeof kMagic);
    if (magicBytes == 0 || std::memcmp(bytes.data(), kMagic, magicBytes) != 0)
        return PackError::BadMagic;
    if (bytes.size() < kHeaderSize)
        return PackError::Truncated;
    ByteReader reader(bytes);
    if (reader.u32(8) != kVersion)
        return PackError::BadVersion;
    // A declared size above the real one means the file was cut short (Truncated); below it means
    // extra bytes follow (BadLayout).
    const std::uint64_t declared = reader.u32(16);
    if (declared > bytes.size())
        return PackError::Truncated;
    if (declared != bytes.size())
        return PackError::BadLayout;
    // The CRC runs over bytes 0..23, then four zero bytes in place of the stored value, then
    // everything from byte 28 on.
    std::uint32_t crc = crc32(bytes.first(kCrcOffset));
    const std::uint8_t zeros[4] = {0, 0, 0, 0};
    crc = crc32(zeros, crc);
    crc = crc32(bytes.subspan(kCrcOffset + 4), crc);
    if (crc != reader.u32(kCrcOffset))
        return PackError::BadChecksum;
    return PackError::None;
}

std::uint16_t expectedPictures(std::uint16_t kind)
{
    switch (static_cast<EntryKind>(kind)) {
    case EntryKind::Rect: return 0;
    case EntryKind::Bitmap: return 1;
    case EntryKind::Button: return 4;
    }
    return 0xFFFF;
}

} // namespace

SkinPack::Opened SkinPack::fromBytes(std::vector<std::uint8_t> bytes)
{
    Opened result;
    result.error = checkHeader(bytes);
    if (result.error != PackError::None)
        return result;

    auto pack = std::unique_ptr<SkinPack>(new SkinPack);
    ByteReader reader(bytes);
    const std::uint64_t count = reader.u32(12);
    pack->m_productId = reader.u32(20);
    // Set before the table walk so that every early return below reports BadLayout.
    result.error = PackError::BadLayout;
    // count is 64-bit, so count * 40 cannot overflow even for the largest u32 count.
    if (kHeaderSize + count * kEntrySize > bytes.size())
        return result;
    const std::span<const std::uint8_t> all(bytes);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + std::size_t(i) * kEntrySize;
        const std::uint32_t id = reader.u32(at);
        const std::uint16_t kind = reader.u16(at + 4);
        const std::uint16_t pictures = reader.u16(at + 6);
        const std::uint64_t dataAt = reader.u32(at + 24);
        const std::uint64_t dataLength = reader.u32(at + 28);
        // A picture count that disagrees with the kind, or a number already seen, rejects the
        // whole pack.
        if (pictures != expectedPictures(kind) || pack->m_entries.count(id) != 0)
            return result;
        // Rectangles must have offset and length 0. Picture data must start after the header and
        // end within the file; the sum is taken in 64 bits, so it cannot wrap.
        if (pictures == 0 ? (dataAt != 0 || dataLength != 0) : (dataAt + dataLength > bytes.size() || dataAt < kHeaderSize))
            return result;
        Entry entry;
        entry.kind = static_cast<EntryKind>(kind);
        entry.rect = {reader.i32(at + 8), reader.i32(at + 12), reader.i32(at + 16), reader.i32(at + 20)};
        std::size_t offset = std::size_t(dataAt);
        const std::size_t end = std::size_t(dataAt + dataLength);
        for (std::uint16_t p = 0; p < pictures; ++p) {
            // Each record is measured within what remains of the entry's data and decoded in full,
            // so a damaged record fails at open.
            const std::span<const std::uint8_t> rest = all.subspan(offset, end - offset);
            const std::optional<std::size_t> size = pictureRecordSize(rest);
            if (!size || !decodePictureRecord(rest.first(*size)))
                return result;
            entry.pictureOffsets.push_back(offset);
            offset += *size;
        }
        // The records must use up exactly dataLength bytes; any leftover bytes reject the pack.
        if (offset != end)
            return result;
        pack->m_entries.emplace(id, std::move(entry));
    }
    pack->m_bytes = std::move(bytes);
    result.error = PackError::None;
    result.pack = std::move(pack);
    return result;
}

std::optional<platform::Rect> SkinPack::rect(std::uint32_t id) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.rect;
}

std::unique_ptr<platform::Bitmap> SkinPack::picture(const Entry& entry, std::size_t index) const
{
    if (index >= entry.pictureOffsets.size())
        return nullptr;
    const std::size_t at = entry.pictureOffsets[index];
    // The subspan runs to the end of the image; pictureRecordSize limits the decode to the record
    // itself.
    std::optional<platform::Bitmap> decoded = decodePictureRecord(std::span(m_bytes).subspan(at));
    if (!decoded)
        return nullptr;
    return std::make_unique<platform::Bitmap>(std::move(*decoded));
}

std::unique_ptr<platform::Bitmap> SkinPack::bitmap(std::uint32_t id) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.kind != EntryKind::Bitmap)
        return nullptr;
    return picture(found->second, 0);
}

std::array<std::unique_ptr<platform::Bitmap>, 4> SkinPack::button(std::uint32_t id) const
{
    std::array<std::unique_ptr<platform::Bitmap>, 4> pictures;
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.kind != EntryKind::Button)
        return pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = picture(found->second, i);
    return pictures;
}

} // namespace vordel::skinpack
