// The viewer's skin pack reader. Half the inputs get a correct size and
// checksum so that the table and picture records are reached. A pack that
// opens is written again with SkinPackWriter, and the copy must open and
// hold the same rectangles and pictures.
#include "fuzz/FuzzSupport.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "libs/BitmapPackLib/Crc32.h"
#include "libs/BitmapPackLib/SkinPack.h"
#include "libs/BitmapPackLib/SkinPackWriter.h"

#include <array>
#include <vector>

namespace {

using namespace vordel::skinpack;
using vordel::fuzz::check;

// Sets the declared size and the checksum that a damaged pack would fail on.
void seal(std::vector<std::uint8_t>& bytes)
{
    // Inputs shorter than the header are passed on unchanged, because the writes at offset 16 and
    // kCrcOffset would otherwise fall outside the buffer.
    if (bytes.size() < kHeaderSize)
        return;
    // The declared size is the whole pack length without the flag byte, so a 101-byte fuzz input
    // records 100 here.
    vordel::putU32(bytes.data() + 16, static_cast<std::uint32_t>(bytes.size()));
    // The checksum field is zeroed before crc32 runs over every byte, so the stored value is the
    // CRC of the pack with its own field at zero.
    vordel::putU32(bytes.data() + kCrcOffset, 0);
    vordel::putU32(bytes.data() + kCrcOffset, crc32(bytes));
}

bool samePicture(const platform::Bitmap* a, const platform::Bitmap* b)
{
    // Two absent pictures count as equal, but an absent one never matches a present one.
    if (a == nullptr || b == nullptr)
        return a == b;
    // Palette and pixels compare as whole vectors, so a single differing colour or index fails the
    // match.
    return a->format == b->format && a->width == b->width && a->height == b->height && a->stride == b->stride
        && a->palette == b->palette && a->pixels == b->pixels;
}

void checkPicture(const platform::Bitmap& picture)
{
    // A picture the reader accepted must be indexed with a positive size.
    check(picture.format == platform::Bitmap::Format::Indexed8 && picture.width > 0 && picture.height > 0,
          "a picture is a non-empty palette image");
    // The size_t casts keep stride times height out of int range. The stride may exceed the width
    // to pad rows, so width 20, stride 24 and height 6 needs 144 bytes.
    check(picture.pixels.size() == static_cast<std::size_t>(picture.stride) * static_cast<std::size_t>(picture.height)
              && picture.stride >= picture.width,
          "a picture's pixels fill its rows");
    // Each index byte must be below the palette size, so a 2-colour palette allows only 0 and 1.
    for (std::uint8_t index : picture.pixels)
        check(index < picture.palette.size(), "every pixel names a palette entry");
}

// Every entry of an opened pack, written again and read back.
void checkRewrite(const SkinPack& pack, const std::vector<std::uint32_t>& ids)
{
    // The writer is filled from the reader's accessors, not from the input bytes, so the round
    // trip exercises both the reader and the writer.
    SkinPackWriter writer;
    writer.setProductId(pack.productId());
    for (std::uint32_t id : ids) {
        // The rectangle is dereferenced for every entry kind below, on the strength of this check.
        const auto rect = pack.rect(id);
        check(rect.has_value(), "every entry of the table has its rectangle");
        const auto bitmap = pack.bitmap(id);
        auto button = pack.button(id);
        // An entry is written as a bitmap if it has one, as a button if its first button picture
        // exists, and otherwise as a plain rectangle.
        if (bitmap) {
            checkPicture(*bitmap);
            check(writer.addBitmap(id, *rect, *bitmap), "a bitmap the reader took can be written");
        } else if (button[0]) {
            // Once the first picture is present, all four are required, and they are copied by
            // value into the array the writer takes.
            std::array<platform::Bitmap, 4> pictures;
            for (std::size_t i = 0; i < 4; ++i) {
                check(button[i] != nullptr, "a button has all four pictures");
                checkPicture(*button[i]);
                pictures[i] = *button[i];
            }
            check(writer.addButton(id, *rect, pictures), "a button the reader took can be written");
        } else {
            check(writer.addRect(id, *rect), "a rectangle can be written");
        }
    }
    // The built bytes go to fromBytes without seal, so the writer itself must set the size and
    // checksum.
    const auto copy = SkinPack::fromBytes(writer.build());
    check(copy.error == PackError::None && copy.pack, "a written pack opens");
    check(copy.pack->entryCount() == pack.entryCount() && copy.pack->productId() == pack.productId(),
          "the copy has the same entries and product");
    // For each id the rectangle, the bitmap and all four button slots are compared, and absence on
    // both sides counts as a match.
    for (std::uint32_t id : ids) {
        check(copy.pack->rect(id) == pack.rect(id), "the copy has the same rectangles");
        check(samePicture(copy.pack->bitmap(id).get(), pack.bitmap(id).get()), "the copy has the same bitmaps");
        const auto a = copy.pack->button(id);
        const auto b = pack.button(id);
        for (std::size_t i = 0; i < 4; ++i)
            check(samePicture(a[i].get(), b[i].get()), "the copy has the same buttons");
    }
}

// The stride equals the width, so the pixels fill the rows exactly. Pixel i gets (i / 7 + seed) %
// colours, so with colours 4 and seed 1, pixels 0-6 use index 1 and pixels 7-13 use index 2, and
// every index stays below colours.
platform::Bitmap picture(std::int32_t width, std::int32_t height, std::size_t colours, std::uint8_t seed)
{
    platform::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.stride = width;
    for (std::size_t i = 0; i < colours; ++i)
        bitmap.palette.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x010203u + seed));
    for (std::int32_t i = 0; i < width * height; ++i)
        bitmap.pixels.push_back(static_cast<std::uint8_t>((i / 7 + seed) % colours));
    return bitmap;
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    // The seed pack has one entry of each kind. The last button picture has 256 colours, so every
    // byte value is a valid index.
    SkinPackWriter writer;
    writer.setProductId(0x5A5A);
    writer.addRect(10004, {0, 0, 640, 480});
    writer.addBitmap(10005, {10, 10, 210, 30}, picture(20, 6, 4, 1));
    writer.addButton(20600, {600, 4, 632, 36}, {picture(8, 8, 2, 2), picture(8, 8, 3, 3), picture(8, 8, 2, 4),
                                                 picture(8, 8, 256, 5)});
    const auto pack = writer.build();
    // The same pack is emitted with flag 0 and flag 1, so both the unsealed path and the sealed
    // path start from a pack that opens.
    for (std::uint8_t flags : {0, 1}) {
        std::vector<std::uint8_t> seed{flags};
        seed.insert(seed.end(), pack.begin(), pack.end());
        sink.add("pack-" + std::to_string(flags), std::move(seed));
    }
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Empty input has no flag byte to read.
    if (size == 0)
        return 0;
    // The first byte only selects sealing, and the pack is the remaining bytes.
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    // Only bit 0 is tested, so about half of the inputs are sealed.
    if (data[0] & 1)
        seal(bytes);
    const auto opened = SkinPack::fromBytes(bytes);
    // An error and a pack must never come together, and neither may be missing at the same time.
    check((opened.error == PackError::None) == (opened.pack != nullptr), "a pack is given exactly when it opened");
    if (!opened.pack)
        return 0;
    // The ids come from the raw table: the entry count is at offset 12, and entry i starts at
    // kHeaderSize + i * kEntrySize with its id as the first u32. A count of 3 therefore reads ids
    // at kHeaderSize, kHeaderSize + kEntrySize and kHeaderSize + 2 * kEntrySize.
    vordel::ByteReader reader(bytes);
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < reader.u32(12); ++i)
        ids.push_back(reader.u32(kHeaderSize + i * kEntrySize));
    // The reader must report exactly as many entries as the table declares.
    check(opened.pack->entryCount() == ids.size(), "the pack holds every entry of its table");
    checkRewrite(*opened.pack, ids);
    return 0;
}
