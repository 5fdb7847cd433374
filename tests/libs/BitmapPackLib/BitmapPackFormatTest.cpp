/*
 * Tests the bitmap pack library directly, below its C interface. The PackBits coder is checked by
 * round trips and by damaged streams, and the CRC against its standard check value. A sample pack
 * is opened through SkinPack::fromBytes, and each kind of entry is queried. Damaged copies of that
 * pack must each be refused with their own PackError. Some damaged copies carry a rewritten
 * checksum, so that checks after the checksum are reached. A final sweep changes every byte in
 * turn and requires each picture the reader still returns to stay within its own bounds.
 */
#include "tests/libs/BitmapPackLib/PackTestSupport.h"

#include "common/ByteWriter.h"
#include "libs/BitmapPackLib/Crc32.h"
#include "libs/BitmapPackLib/PackBits.h"
#include "libs/BitmapPackLib/SkinPack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using vordel::skinpack::PackError;
using vordel::skinpack::SkinPack;

namespace {

// ---- PackBits -------------------------------------------------------------------

struct RoundTripCase {
    // Used as the gtest parameter name, so it must be a valid identifier and unique across the
    // instantiation.
    const char* name;
    std::vector<std::uint8_t> raw;
};

std::vector<std::uint8_t> repeat(std::uint8_t value, std::size_t count)
{
    return std::vector<std::uint8_t>(count, value);
}

// Each byte differs from its neighbour, so this input gives the encoder no runs and exercises
// literal blocks. For example, 0, 1 and 2 give 3, 10 and 17.
std::vector<std::uint8_t> counting(std::size_t count)
{
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::uint8_t(i * 7 + 3);
    return out;
}

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BitmapPackBits : public testing::TestWithParam<RoundTripCase> {};

TEST_P(BitmapPackBits, DecodesBackToTheInput)
{
    const std::vector<std::uint8_t>& raw = GetParam().raw;
    const std::vector<std::uint8_t> packed = vordel::skinpack::packBitsEncode(raw);
    // Filled with 0xEE first, so a decoder that skips writing some output bytes leaves a mismatch
    // that the next check catches.
    std::vector<std::uint8_t> decoded(raw.size(), 0xEE);
    EXPECT_TRUE(vordel::skinpack::packBitsDecode(packed, decoded));
    EXPECT_EQ(decoded, raw);
}

// The lengths sit at and just past 128 for both runs and literals, so block boundaries are
// covered. The "mixed" case joins literals, a short run, a two-byte run and a long literal
// stretch.
INSTANTIATE_TEST_SUITE_P(
    BitmapPack, BitmapPackBits,
    testing::Values(RoundTripCase{"empty", {}}, RoundTripCase{"one", {9}}, RoundTripCase{"two_equal", {4, 4}},
                    RoundTripCase{"run_128", repeat(1, 128)}, RoundTripCase{"run_129", repeat(2, 129)},
                    RoundTripCase{"run_1000", repeat(3, 1000)}, RoundTripCase{"literal_128", counting(128)},
                    RoundTripCase{"literal_300", counting(300)},
                    RoundTripCase{"mixed", concat(concat(counting(5), repeat(7, 3)), concat({1, 1}, counting(130)))},
                    RoundTripCase{"byte_128_values", repeat(128, 40)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(BitmapPackBitsDamage, RejectsInputThatDoesNotFillTheOutputExactly)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packed;
        std::size_t outSize;
    };
    // In each case the packed bytes and the output size disagree. The decoder must report failure
    // instead of writing part of the output or ignoring what is left over. The text labels the
    // failure message.
    const Case cases[] = {
        {"literal runs past the input", {4, 1, 2}, 5},
        {"repeat without its byte", {0xFE}, 3},
        {"repeat overruns the output", {0x81, 9}, 10},
        {"literal overruns the output", {3, 1, 2, 3, 4}, 2},
        {"output left short", {0xFE, 5}, 4},
        {"input left over", {0, 1, 0, 2}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.outSize);
        // The buffer is sized exactly to outSize, so any overrun past it would have to be caught
        // by the decoder itself.
        EXPECT_FALSE(vordel::skinpack::packBitsDecode(c.packed, out)) << c.what;
    }
}

// ---- CRC -----------------------------------------------------------------------------

TEST(BitmapPackCrc, MatchesTheStandardCheckValue)
{
    const std::string check = "123456789";
    // 0xCBF43926 is the published CRC-32 check value for the ASCII digits 1 to 9.
    EXPECT_EQ(vordel::skinpack::crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
}

// ---- the pack file ---------------------------------------------------------------------

TEST(BitmapPackFile, AnswersEveryKindOfEntry)
{
    // samplePack holds three entries, used throughout: rectangle 30100, bitmap 10001 and button
    // 20000. The button's number also answers rect.
    const SkinPack::Opened opened = SkinPack::fromBytes(packtest::samplePack());
    ASSERT_EQ(opened.error, PackError::None);
    const SkinPack& pack = *opened.pack;
    EXPECT_EQ(pack.productId(), 77u);
    EXPECT_EQ(pack.entryCount(), 3u);
    EXPECT_EQ(pack.rect(30100), (platform::Rect{1, 2, 3, 4}));
    EXPECT_EQ(pack.rect(20000), (platform::Rect{5, 6, 17, 16}));
    EXPECT_FALSE(pack.rect(30101).has_value());

    const auto bitmap = pack.bitmap(10001);
    ASSERT_NE(bitmap, nullptr);
    const platform::Bitmap expected = packtest::picture(40, 30, 5);
    EXPECT_EQ(bitmap->width, 40);
    EXPECT_EQ(bitmap->height, 30);
    EXPECT_EQ(bitmap->pixels, expected.pixels);
    EXPECT_EQ(bitmap->palette, expected.palette);
    // Kinds are not interchangeable. A button number gives no single bitmap, and a plain rectangle
    // gives no bitmap at all.
    EXPECT_EQ(pack.bitmap(20000), nullptr) << "a button is not a single bitmap";
    EXPECT_EQ(pack.bitmap(30100), nullptr);

    const auto button = pack.button(20000);
    for (std::uint32_t i = 0; i < 4; ++i) {
        ASSERT_NE(button[i], nullptr);
        // Each of the four button states is built from a different picture seed, so a swapped or
        // repeated state fails here.
        EXPECT_EQ(button[i]->pixels, packtest::picture(12, 10, i + 1).pixels) << "state " << i;
    }
    // Asking for a button by a bitmap's number gives four null pictures, not an error.
    for (const auto& missing : pack.button(10001))
        EXPECT_EQ(missing, nullptr);
}

TEST(BitmapPackFile, WriterRefusesDuplicatesAndUnstorablePictures)
{
    vordel::skinpack::SkinPackWriter writer;
    EXPECT_TRUE(writer.addRect(1, {}));
    // Numbers are unique per writer. A second entry with the same number is refused even when it
    // is a rectangle.
    EXPECT_FALSE(writer.addRect(1, {}));
    platform::Bitmap wide = packtest::picture(4, 4, 1);
    wide.format = platform::Bitmap::Format::Bgr24;
    // Only indexed pictures are storable. A pixel index past the palette, or a default-built empty
    // bitmap, is refused as well.
    EXPECT_FALSE(writer.addBitmap(2, {}, wide));
    platform::Bitmap badIndex = packtest::picture(4, 4, 1);
    badIndex.pixels[3] = 200;
    EXPECT_FALSE(writer.addBitmap(3, {}, badIndex));
    EXPECT_FALSE(writer.addBitmap(4, {}, platform::Bitmap{}));
}

// Rewrites the checksum after a deliberate change, so the damage behind it is what is detected.
void resealChecksum(std::vector<std::uint8_t>& bytes)
{
    // The checksum covers the whole file with its own four bytes set to zero, so they are cleared
    // before the CRC is computed.
    vordel::putU32(bytes.data() + vordel::skinpack::kCrcOffset, 0);
    vordel::putU32(bytes.data() + vordel::skinpack::kCrcOffset, vordel::skinpack::crc32(bytes));
}

// Entries follow the header back to back. The cases treat entry byte 4 as its kind (u16), 8 as its
// rectangle, 24 as its picture's offset and 28 as its picture's length.
constexpr std::size_t kFirstEntry = vordel::skinpack::kHeaderSize;
constexpr std::size_t kSecondEntry = kFirstEntry + vordel::skinpack::kEntrySize;
constexpr std::size_t kThirdEntry = kSecondEntry + vordel::skinpack::kEntrySize;

struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    PackError expected;
};

class BitmapPackDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(BitmapPackDamage, IsReportedWithItsOwnCode)
{
    std::vector<std::uint8_t> bytes = packtest::samplePack();
    GetParam().damage(bytes);
    const SkinPack::Opened opened = SkinPack::fromBytes(std::move(bytes));
    EXPECT_EQ(opened.error, GetParam().expected);
    // A pack object exists exactly when the error is None. Every failure must leave it null.
    EXPECT_EQ(opened.pack == nullptr, GetParam().expected != PackError::None);
}

// Order matters for the expected code. "empty" is BadMagic but a cut magic is Truncated. An
// unresealed version change must be BadVersion and unresealed trailing bytes BadLayout, so both
// are reported ahead of a checksum mismatch. Only cases that are resealed can reach the remaining
// layout checks.
INSTANTIATE_TEST_SUITE_P(
    BitmapPack, BitmapPackDamage,
    testing::Values(
        DamageCase{"intact", [](auto&) {}, PackError::None},
        DamageCase{"empty", [](auto& b) { b.clear(); }, PackError::BadMagic},
        DamageCase{"other_file", [](auto& b) { b[0] = 'M'; b[1] = 'Z'; }, PackError::BadMagic},
        DamageCase{"magic_only", [](auto& b) { b.resize(8); }, PackError::Truncated},
        DamageCase{"short_magic", [](auto& b) { b.resize(5); }, PackError::Truncated},
        DamageCase{"header_cut", [](auto& b) { b.resize(20); }, PackError::Truncated},
        DamageCase{"last_byte_missing", [](auto& b) { b.pop_back(); }, PackError::Truncated},
        DamageCase{"half_missing", [](auto& b) { b.resize(b.size() / 2); }, PackError::Truncated},
        DamageCase{"newer_version", [](auto& b) { vordel::putU32(b.data() + 8, 2); }, PackError::BadVersion},
        DamageCase{"picture_byte_flipped", [](auto& b) { b[b.size() - 3] ^= 0x40; }, PackError::BadChecksum},
        DamageCase{"rect_changed", [](auto& b) { b[kFirstEntry + 8] ^= 1; }, PackError::BadChecksum},
        DamageCase{"checksum_changed", [](auto& b) { b[vordel::skinpack::kCrcOffset] ^= 1; }, PackError::BadChecksum},
        DamageCase{"trailing_bytes", [](auto& b) { b.push_back(0); }, PackError::BadLayout},
        DamageCase{"count_too_large",
                   [](auto& b) { vordel::putU32(b.data() + 12, 1000000); resealChecksum(b); }, PackError::BadLayout},
        DamageCase{"duplicate_number",
                   [](auto& b) { vordel::putU32(b.data() + kSecondEntry, 30100); resealChecksum(b); }, PackError::BadLayout},
        DamageCase{"unknown_kind",
                   [](auto& b) { vordel::putU16(b.data() + kFirstEntry + 4, 9); resealChecksum(b); }, PackError::BadLayout},
        DamageCase{"picture_past_end",
                   [](auto& b) { vordel::putU32(b.data() + kThirdEntry + 28, 0x7FFFFFF0); resealChecksum(b); },
                   PackError::BadLayout},
        DamageCase{"picture_length_short",
                   [](auto& b) {
                       // Shortening the stored length by one leaves the picture's own header
                       // claiming more bytes than the entry gives it.
                       const std::uint32_t length = vordel::getU32(b.data() + kThirdEntry + 28);
                       vordel::putU32(b.data() + kThirdEntry + 28, length - 1);
                       resealChecksum(b);
                   },
                   PackError::BadLayout},
        DamageCase{"zero_width",
                   [](auto& b) {
                       // The picture's header is read from the offset the entry stores. Its first
                       // u16 is the width, so the width becomes zero.
                       const std::uint32_t at = vordel::getU32(b.data() + kSecondEntry + 24);
                       vordel::putU16(b.data() + at, 0);
                       resealChecksum(b);
                   },
                   PackError::BadLayout},
        DamageCase{"pixels_do_not_fill_picture",
                   [](auto& b) {
                       // Rewrites the u16 at offset 2 of the picture, so the stored pixel data no
                       // longer matches the size the header gives.
                       const std::uint32_t at = vordel::getU32(b.data() + kSecondEntry + 24);
                       vordel::putU16(b.data() + at + 2, 31);
                       resealChecksum(b);
                   },
                   PackError::BadLayout},
        DamageCase{"palette_count_changed",
                   [](auto& b) {
                       const std::uint32_t at = vordel::getU32(b.data() + kSecondEntry + 24);
                       vordel::putU16(b.data() + at + 4, 1);   // the pixels now start inside the palette
                       resealChecksum(b);
                   },
                   PackError::BadLayout}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Mirrors what a safe reader must return. The picture is non-empty and tightly packed (stride
// equals width), holds one byte per pixel and has a palette. Every index is inside that palette.
bool wellFormed(const platform::Bitmap& b)
{
    if (b.width <= 0 || b.height <= 0 || b.stride != b.width
        || b.pixels.size() != std::size_t(b.width) * std::size_t(b.height) || b.palette.empty())
        return false;
    for (const std::uint8_t index : b.pixels) {
        if (index >= b.palette.size())
            return false;
    }
    return true;
}

TEST(BitmapPackDamageSweep, AnyResealedByteChangeIsRefusedOrReadsSafely)
{
    // Every byte of the file changed in turn, with a valid checksum written
    // over it: the reader must refuse the file or answer from it within bounds.
    const std::vector<std::uint8_t> original = packtest::samplePack();
    int refused = 0;
    for (std::size_t at = 0; at < original.size(); ++at) {
        // The CRC bytes are skipped because resealChecksum would overwrite the change.
        if (at >= vordel::skinpack::kCrcOffset && at < vordel::skinpack::kCrcOffset + 4)
            continue;
        std::vector<std::uint8_t> bytes = original;
        // The mask varies with position, so different bits are flipped across the file.
        bytes[at] ^= std::uint8_t(0x5A + at);
        resealChecksum(bytes);
        const SkinPack::Opened opened = SkinPack::fromBytes(std::move(bytes));
        if (opened.error != PackError::None) {
            ++refused;
            continue;
        }
        // All three known numbers are queried both as a bitmap and as a button, so every picture
        // path the reader has runs over the changed data.
        for (const std::uint32_t id : {30100u, 10001u, 20000u}) {
            std::vector<std::unique_ptr<platform::Bitmap>> pictures;
            pictures.push_back(opened.pack->bitmap(id));
            for (auto& picture : opened.pack->button(id))
                pictures.push_back(std::move(picture));
            for (const auto& picture : pictures) {
                if (picture) {
                    EXPECT_TRUE(wellFormed(*picture)) << "byte " << at << " number " << id;
                }
            }
        }
    }
    // At least one refusal proves the sweep reaches the reader's layout checks, and does not only
    // exercise files that still parse.
    EXPECT_GT(refused, 0);
}

} // namespace
