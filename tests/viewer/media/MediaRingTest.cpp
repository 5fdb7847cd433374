/*
 * Tests a byte ring that stores records, each a RecordHeader of RecordHeader::kSize bytes followed
 * by its data, within MediaRing::kCapacity bytes. Each test gets a fresh ring and a reader buffer,
 * puts records, takes them back, and checks used(), count(), the returned header and the payload
 * bytes. Together the tests show that headers count against capacity, that a refused put leaves
 * the ring as it was, and that records crossing the end of storage come back intact. They also
 * show that a record too long for the reader's buffer is dropped without being written.
 */
#include "viewer/media/MediaRing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace viewer {
namespace {

// Byte i is seed + 7·i, wrapped to 8 bits by the cast; seed 3 gives 3, 10, 17, and so on, so
// records with different seeds or lengths differ and a shifted or misplaced byte fails the
// comparisons.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

class MediaRingTest : public ::testing::Test {
protected:
    MediaRing ring;
    // The reader buffer is sized to the whole ring, so any record the ring accepts also fits here.
    std::vector<std::uint8_t> out = std::vector<std::uint8_t>(MediaRing::kCapacity);
};

TEST_F(MediaRingTest, EmptyRingRefusesTake)
{
    EXPECT_FALSE(ring.take(out).has_value());
    EXPECT_EQ(ring.count(), 0u);
}

TEST_F(MediaRingTest, RecordFillingCapacityExactlyFitsAndOneByteMoreIsRefused)
{
    // Header plus data fill the ring to the last byte; the one-byte-longer record tried next is
    // refused even while the ring is empty.
    const auto exact = pattern(MediaRing::kCapacity - RecordHeader::kSize, 3);
    EXPECT_FALSE(ring.put({}, pattern(exact.size() + 1, 3)));
    EXPECT_EQ(ring.used(), 0u);
    EXPECT_EQ(ring.count(), 0u);

    ASSERT_TRUE(ring.put({}, exact));
    EXPECT_EQ(ring.used(), MediaRing::kCapacity);
    EXPECT_FALSE(ring.put({}, pattern(0, 0)));  // even an empty record needs its header
    EXPECT_EQ(ring.count(), 1u);

    const auto header = ring.take(out);
    ASSERT_TRUE(header.has_value());
    // The returned length is the data size alone; the header's own bytes are not part of it.
    EXPECT_EQ(header->length, exact.size());
    EXPECT_TRUE(std::equal(exact.begin(), exact.end(), out.begin()));
    EXPECT_EQ(ring.used(), 0u);
}

TEST_F(MediaRingTest, FailedPutChangesNothing)
{
    ASSERT_TRUE(ring.put({1, 2, 0, 3}, pattern(1000, 1)));
    const auto used = ring.used();
    // One byte more than the free space left after the first record and a second header.
    EXPECT_FALSE(ring.put({}, pattern(MediaRing::kCapacity - used - RecordHeader::kSize + 1, 9)));
    EXPECT_EQ(ring.used(), used);
    EXPECT_EQ(ring.count(), 1u);
    const auto header = ring.take(out);
    ASSERT_TRUE(header);
    // The surviving record is the first one, whose timestamp was given as the second field of its
    // header.
    EXPECT_EQ(header->timestampMs, 2u);
    EXPECT_EQ(ring.count(), 0u);
}

TEST_F(MediaRingTest, HeaderFieldsSurviveAtTheirOffsets)
{
    const RecordHeader header{1, 0xA1B2C3D4, 0, 33};
    const auto bytes = header.encode();
    // Encoding puts the first field at byte 12, the timestamp little-endian at bytes 16 to 19 (low
    // byte 0xD4 first, high byte 0xA1 last) and the last field at byte 32; the byte sum catches
    // stray nonzero bytes elsewhere in the header.
    EXPECT_EQ(bytes[12], 1);
    EXPECT_EQ(bytes[16], 0xD4);
    EXPECT_EQ(bytes[19], 0xA1);
    EXPECT_EQ(bytes[32], 33);
    EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0), 1 + 0xA1 + 0xB2 + 0xC3 + 0xD4 + 33);

    ASSERT_TRUE(ring.put(header, pattern(5, 0)));
    const auto taken = ring.take(out);
    ASSERT_TRUE(taken);
    // Put writes the data size (5) into the length field in place of the 0 it was given.
    EXPECT_EQ(*taken, (RecordHeader{1, 0xA1B2C3D4, 5, 33}));
}

// Records straddle the end of the storage at every byte of the header and at
// a few bytes of the data; each must come back whole and in order.
TEST_F(MediaRingTest, RecordsWrapAroundByteWise)
{
    constexpr std::size_t kRecord = 1000;
    std::vector<std::size_t> tails;  // bytes left before the end where the first header starts
    // Tails 1 up to kSize + 4 split the first header at each of its bytes, and then split the data
    // a few bytes in.
    for (std::size_t tail = 1; tail <= RecordHeader::kSize + 4; ++tail)
        tails.push_back(tail);
    // 100 and 999 split the first record's data; kSize + kRecord makes the first record end
    // exactly at the end of storage, and one more leaves a single byte so the second header
    // straddles the end.
    tails.insert(tails.end(), {100, 999, RecordHeader::kSize + kRecord, RecordHeader::kSize + kRecord + 1});
    for (const std::size_t tail : tails) {
        ring.clear();
        // Putting and taking a filler of kCapacity - tail - kSize bytes leaves the ring empty with
        // its positions tail bytes before the end.
        ASSERT_TRUE(ring.put({}, pattern(MediaRing::kCapacity - tail - RecordHeader::kSize, 0)));
        ASSERT_TRUE(ring.take(out));
        for (std::uint32_t i = 0; i < 3; ++i)
            ASSERT_TRUE(ring.put({i, 100 + i, 0, 7}, pattern(kRecord + i, static_cast<std::uint8_t>(tail + i))));
        for (std::uint32_t i = 0; i < 3; ++i) {
            const auto header = ring.take(out);
            ASSERT_TRUE(header) << tail;
            EXPECT_EQ(*header, (RecordHeader{i, 100 + i, static_cast<std::uint32_t>(kRecord + i), 7})) << tail;
            const auto expected = pattern(kRecord + i, static_cast<std::uint8_t>(tail + i));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << tail;
        }
        EXPECT_EQ(ring.used(), 0u);
    }
}

TEST_F(MediaRingTest, ClearEmptiesEverything)
{
    ASSERT_TRUE(ring.put({}, pattern(500, 1)));
    ASSERT_TRUE(ring.put({}, pattern(500, 2)));
    ring.clear();
    EXPECT_EQ(ring.count(), 0u);
    EXPECT_EQ(ring.used(), 0u);
    EXPECT_FALSE(ring.take(out));
    // A record filling the whole capacity fits again, so clear released all the space.
    EXPECT_TRUE(ring.put({}, pattern(MediaRing::kCapacity - RecordHeader::kSize, 0)));
}

TEST_F(MediaRingTest, RecordLongerThanTheReaderBufferIsDroppedNotOverrun)
{
    ASSERT_TRUE(ring.put({}, pattern(100, 1)));
    ASSERT_TRUE(ring.put({}, pattern(10, 2)));
    std::vector<std::uint8_t> small(50, 0xEE);
    // The 100-byte record cannot go into 50 bytes: take returns nothing but still removes it
    // (count falls from 2 to 1) and leaves the buffer untouched, so the next take returns the
    // 10-byte record.
    EXPECT_FALSE(ring.take(small));
    EXPECT_EQ(ring.count(), 1u);
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == 0xEE; }));
    const auto header = ring.take(small);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 10u);
}

} // namespace
} // namespace viewer
