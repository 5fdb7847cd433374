/*
 * Converts between Indexed8 bitmaps and picture records. The writer copies the visible rows
 * without stride padding, PackBits-encodes them, and prefixes the header and palette. The reader
 * measures a record from its header, rebuilds the palette, and decodes the pixels into a bitmap
 * whose stride equals its width. Both directions refuse pixel indices outside the palette.
 */
#include "libs/BitmapPackLib/SkinPicture.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "libs/BitmapPackLib/PackBits.h"
#include "libs/BitmapPackLib/SkinPackFormat.h"

namespace vordel::skinpack {

namespace {

bool validSide(std::uint32_t side)
{
    return side >= 1 && side <= kMaxSide;
}

} // namespace

bool appendPictureRecord(const platform::Bitmap& bitmap, std::vector<std::uint8_t>& out)
{
    // Also checks that pixels holds stride * height bytes, so every row copy below stays in range.
    if (bitmap.format != platform::Bitmap::Format::Indexed8 || !validSide(std::uint32_t(bitmap.width))
        || !validSide(std::uint32_t(bitmap.height)) || bitmap.palette.empty() || bitmap.palette.size() > 256
        || bitmap.stride < bitmap.width
        || bitmap.pixels.size() < std::size_t(bitmap.stride) * std::size_t(bitmap.height))
        return false;
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        // Rows are read at the stride but only width bytes each; a 3-wide row at stride 4
        // contributes 3 bytes.
        const auto begin = bitmap.pixels.begin() + std::ptrdiff_t(y) * bitmap.stride;
        rows.insert(rows.end(), begin, begin + bitmap.width);
    }
    for (const std::uint8_t index : rows) {
        // decodeIndexed rejects such an index, so a record holding one could never be loaded back.
        if (index >= bitmap.palette.size())
            return false;
    }
    const std::vector<std::uint8_t> packed = packBitsEncode(rows);
    ByteWriter header(kPictureHeaderSize + bitmap.palette.size() * 4);
    header.u16(0, std::uint16_t(bitmap.width))
        .u16(2, std::uint16_t(bitmap.height))
        .u16(4, std::uint16_t(bitmap.palette.size()))
        .u8(6, kCodingPackBits)
        .u32(8, std::uint32_t(packed.size()));
    for (std::size_t i = 0; i < bitmap.palette.size(); ++i)
        header.u32(kPictureHeaderSize + i * 4, bitmap.palette[i]);
    // out is touched only after every check has passed, so a false return leaves it unchanged.
    out.insert(out.end(), header.buffer().begin(), header.buffer().end());
    out.insert(out.end(), packed.begin(), packed.end());
    return true;
}

std::optional<std::size_t> pictureRecordSize(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    const std::uint32_t width = reader.u16(0);
    const std::uint32_t height = reader.u16(2);
    const std::uint32_t colours = reader.u16(4);
    const std::uint32_t coding = reader.u8(6);
    const std::uint64_t packedLength = reader.u32(8);
    if (!reader.ok() || !validSide(width) || !validSide(height) || colours < 1 || colours > 256
        || coding != kCodingPackBits)
        return std::nullopt;
    // Computed in 64 bits as 12 header bytes, 4 per palette colour, plus the coded pixels; for
    // example, 16 colours and 500 coded bytes give 12 + 64 + 500 = 576.
    const std::uint64_t total = kPictureHeaderSize + std::uint64_t(colours) * 4 + packedLength;
    if (total > bytes.size())
        return std::nullopt;
    return std::size_t(total);
}

std::optional<platform::Bitmap> decodeIndexed(std::uint32_t width, std::uint32_t height,
                                              std::span<const std::uint32_t> palette,
                                              std::span<const std::uint8_t> packed)
{
    if (!validSide(width) || !validSide(height) || palette.empty() || palette.size() > 256)
        return std::nullopt;
    platform::Bitmap bitmap;
    bitmap.format = platform::Bitmap::Format::Indexed8;
    bitmap.width = std::int32_t(width);
    bitmap.height = std::int32_t(height);
    bitmap.stride = std::int32_t(width);
    bitmap.palette.assign(palette.begin(), palette.end());
    // The buffer holds exactly width * height bytes and packBitsDecode must fill it completely, so
    // coded data that falls short or runs past it fails.
    bitmap.pixels.resize(std::size_t(width) * height);
    if (!packBitsDecode(packed, bitmap.pixels))
        return std::nullopt;
    for (const std::uint8_t index : bitmap.pixels) {
        if (index >= palette.size())
            return std::nullopt;
    }
    return bitmap;
}

std::optional<platform::Bitmap> decodePictureRecord(std::span<const std::uint8_t> bytes)
{
    const std::optional<std::size_t> size = pictureRecordSize(bytes);
    if (!size)
        return std::nullopt;
    ByteReader reader(bytes);
    const std::uint32_t colours = reader.u16(4);
    std::vector<std::uint32_t> palette(colours);
    for (std::uint32_t i = 0; i < colours; ++i)
        palette[i] = reader.u32(kPictureHeaderSize + std::size_t(i) * 4);
    const std::size_t pixelsAt = kPictureHeaderSize + std::size_t(colours) * 4;
    // The coded pixels are cut to the length the header declares, so bytes of a following record
    // are never decoded.
    return decodeIndexed(reader.u16(0), reader.u16(2), palette, bytes.subspan(pixelsAt, *size - pixelsAt));
}

} // namespace vordel::skinpack
