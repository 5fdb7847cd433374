/*
 * Checks ByteReader's little-endian reads and ByteWriter's bounded writes, each test on its own
 * small buffer. A read that does not fit must yield zero, or empty text, and turn ok() false. A
 * write that does not fit must leave the buffer as it was.
 */
#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <array>

namespace vordel {
namespace {

TEST(ByteReader, ReadsLittleEndianFields)
{
    // Bytes 4..5 are FE FF, so u16(4) is 0xFFFE, and i8(5) reads the lone 0xFF as -1. text(6, 2)
    // stops at the zero at byte 7.
    const std::array<std::uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 'A', 0};
    ByteReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.u32(0), 0x04030201u);
    EXPECT_EQ(reader.u16(4), 0xFFFEu);
    EXPECT_EQ(reader.i8(5), -1);
    EXPECT_EQ(reader.text(6, 2), "A");
    EXPECT_TRUE(reader.ok());
}

struct OutOfRangeCase {
    const char* name;
    std::size_t offset;
    std::size_t width;
};

class ByteReaderOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ByteReaderOutOfRange, FailsAndYieldsZero)
{
    const std::array<std::uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
    ByteReader reader(bytes.data(), bytes.size());
    const auto c = GetParam();
    std::uint32_t value = 0xDEAD;
    switch (c.width) {
    case 1: value = reader.u8(c.offset); break;
    case 2: value = reader.u16(c.offset); break;
    case 4: value = reader.u32(c.offset); break;
    // Any width other than 1, 2 or 4 reads text instead, and the length of that text is the value
    // checked.
    default: value = reader.text(c.offset, c.width).size(); break;
    }
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(reader.ok());
}

// Each case needs bytes past the sixth: u32 at 3 needs 3..6, and u16 at 5 needs 5..6. For SIZE_MAX
// - 1 with width 4, offset plus width wraps around, so this case passes only if the bounds check
// survives the wrap.
INSTANTIATE_TEST_SUITE_P(Cases, ByteReaderOutOfRange,
                         ::testing::Values(OutOfRangeCase{"u32_straddles_end", 3, 4},
                                           OutOfRangeCase{"u16_at_end", 5, 2},
                                           OutOfRangeCase{"u8_past_end", 6, 1},
                                           OutOfRangeCase{"huge_offset", SIZE_MAX - 1, 4},
                                           OutOfRangeCase{"text_too_wide", 2, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteReader, NullPayloadHasNoBytes)
{
    // A null pointer with a nonzero size is taken as an empty payload.
    ByteReader reader(nullptr, 32);
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_EQ(reader.u32(0), 0u);
    EXPECT_FALSE(reader.ok());
}

TEST(ByteWriter, ZeroFillsAndCutsTextSoTheTerminatorFits)
{
    ByteWriter writer(12);
    // Each writer call returns the writer, so the calls chain. Text in a 6-byte field keeps five
    // characters and a terminating zero.
    writer.u32(0, 0x11223344).text(4, "ABCDEFGHIJ", 6).u16(10, 0xBEEF);
    const auto& b = writer.buffer();
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "ABCDE");
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(getU16(&b[10]), 0xBEEF);
    EXPECT_TRUE(writer.ok());
    // Offsets 10..13 run past the 12-byte end, so the write fails as a whole and b[10..11] keep
    // 0xBEEF.
    writer.u32(10, 1);
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(getU16(&b[10]), 0xBEEF);
}

} // namespace
} // namespace vordel
