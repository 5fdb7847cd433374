/*
 * Tests the simulated recorder's event lists: the seeded event generator, its per-day and
 * per-month events clipped to a recorded range, the one-entry-per-hour record list, and the
 * splitting of a record list into chunks that each carry a 12-byte header. Times are built with
 * secondsOf, which fills a DvrTime and converts it through calendar::toSeconds, so every
 * expectation compares plain second counts.
 */
#include "common/ByteWriter.h"
#include "dvrsim/CalendarMath.h"
#include "dvrsim/EventGenerator.h"
#include "dvrsim/ListChunker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace dvrsim {
namespace {

// Each field is narrowed to the width DvrTime stores, and the time of day defaults to zero, so
// secondsOf(2008, 5, 1) is midnight at the start of 1 May.
std::int64_t secondsOf(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint8_t>(mo);
    t.day = static_cast<std::uint8_t>(d);
    t.hour = static_cast<std::uint8_t>(h);
    t.minute = static_cast<std::uint8_t>(mi);
    t.second = static_cast<std::uint8_t>(s);
    return calendar::toSeconds(t);
}

TEST(DvrsimEvents, SameDateAndSeedGiveTheSameEvents)
{
    // Two generators built with the same arguments must give byte-identical months, and changing
    // only the first argument must change them.
    const EventGenerator a(7, 16);
    const EventGenerator b(7, 16);
    const EventGenerator other(8, 16);
    // A range from 0 to the year 2100 clips nothing, so the whole month is generated.
    const auto first = a.monthRecords(2008, 5, 0, secondsOf(2100, 1, 1));
    EXPECT_EQ(first, b.monthRecords(2008, 5, 0, secondsOf(2100, 1, 1)));
    EXPECT_NE(first, other.monthRecords(2008, 5, 0, secondsOf(2100, 1, 1)));
    // The month is a flat run of fixed-size records with no partial record at its end.
    EXPECT_EQ(first.size() % kListRecordSize, 0u);
}

TEST(DvrsimEvents, DaysAreOrderedAndInTheirDay)
{
    // The second constructor argument bounds the channel numbers, as the channel check below
    // relies on with 4.
    const EventGenerator events(1, 4);
    std::size_t busyDays = 0;
    for (int d = 1; d <= 31; ++d) {
        const auto day = events.day(2008, 5, d);
        // Every day has between 3 and 400 events, and a day with 150 or more counts as busy.
        ASSERT_GE(day.size(), 3u);
        ASSERT_LE(day.size(), 400u);
        busyDays += day.size() >= 150 ? 1 : 0;
        for (std::size_t i = 0; i < day.size(); ++i) {
            EXPECT_EQ(day[i].time.day, d);
            EXPECT_LT(day[i].channel, 4);
            EXPECT_LE(static_cast<int>(day[i].type), 2);
            if (i > 0) {
                // The order is non-decreasing, so two events may share a second.
                EXPECT_LE(calendar::toSeconds(day[i - 1].time), calendar::toSeconds(day[i].time));
            }
        }
    }
    // About one day in seven is busy; a month without any would make the paging untested.
    EXPECT_GE(busyDays, 1u);
    // The upper bound allows at most about half of the 31 days to be busy.
    EXPECT_LE(busyDays, 15u);
}

TEST(DvrsimEvents, MonthIsClippedToTheRecordedRange)
{
    const EventGenerator events(3, 16);
    // The range runs from 10 May 12:00 to 20 May 06:30, so it cuts into a day at both of its ends.
    const std::int64_t first = secondsOf(2008, 5, 10, 12);
    const std::int64_t last = secondsOf(2008, 5, 20, 6, 30);
    const auto month = events.month(2008, 5, first, last);
    ASSERT_FALSE(month.empty());
    for (const auto& e : month) {
        EXPECT_GE(calendar::toSeconds(e.time), first);
        EXPECT_LE(calendar::toSeconds(e.time), last);
    }
    // April lies wholly before the range and so is empty; month 13 is empty even with an unbounded
    // range.
    EXPECT_TRUE(events.month(2008, 4, first, last).empty());
    EXPECT_TRUE(events.month(2008, 13, 0, secondsOf(2100, 1, 1)).empty());

    // An encoded record holds the time at its start, the channel in byte 14 and the event type in
    // byte 15.
    const auto record = EventGenerator::encode(month.front());
    EXPECT_EQ(vordel::DvrTime::decode(record), month.front().time);
    EXPECT_EQ(record[14], month.front().channel);
    EXPECT_EQ(record[15], static_cast<std::uint8_t>(month.front().type));
}

TEST(DvrsimRecordList, OneEntryPerStartedHour)
{
    const std::int64_t first = secondsOf(2008, 5, 1, 10, 30);
    const std::int64_t last = secondsOf(2008, 5, 1, 13, 15);
    // From 10:30 to 13:15 there are four started hours: the first entry runs from 10:30 to 11:00,
    // the middle ones cover whole hours, and the last runs from 13:00 to 13:15.
    const auto list = EventGenerator::recordList(first, last);
    ASSERT_EQ(list.size(), 4 * kListRecordSize);  // 10:30, 11:00, 12:00, 13:00
    // Each entry holds an 8-byte start time at offset 0 and an 8-byte save time at offset 8; entry
    // 3 starts at byte 96, which fits 32-byte records.
    const auto start0 = vordel::DvrTime::decode(std::span(list).subspan(0, 8));
    const auto save0 = vordel::DvrTime::decode(std::span(list).subspan(8, 8));
    const auto start3 = vordel::DvrTime::decode(std::span(list).subspan(96, 8));
    const auto save3 = vordel::DvrTime::decode(std::span(list).subspan(104, 8));
    EXPECT_EQ(calendar::toSeconds(*start0), first);
    EXPECT_EQ(calendar::toSeconds(*save0), secondsOf(2008, 5, 1, 11));
    EXPECT_EQ(calendar::toSeconds(*start3), secondsOf(2008, 5, 1, 13));
    EXPECT_EQ(calendar::toSeconds(*save3), last);
    // A range whose end comes before its start gives no entries at all.
    EXPECT_TRUE(EventGenerator::recordList(last, first).empty());
}

// One table row: whole records, trailing bytes that do not make a full record, the per-chunk limit
// passed to chunkList, and the expected record count of each chunk.
struct ChunkCase {
    std::size_t records;
    std::size_t extraBytes;
    std::size_t perChunk;
    std::vector<std::uint32_t> counts;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.records << " records + " << c.extraBytes << " bytes, " << c.perChunk << " per chunk";
}

class DvrsimListChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(DvrsimListChunks, HeadersAnnounceEachChunk)
{
    const ChunkCase& c = GetParam();
    // Each byte holds the index of its record, so chunks that were lost, repeated or reordered
    // would change the joined bytes.
    std::vector<std::uint8_t> records(c.records * kListRecordSize + c.extraBytes);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<std::uint8_t>(i / kListRecordSize);
    // The header holds three u32 words: the records in this chunk, the 1 passed here, and the
    // total record count.
    const auto chunks = chunkList(records, 1, c.perChunk);
    ASSERT_EQ(chunks.size(), c.counts.size());
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        ASSERT_EQ(chunks[i].header.size(), 12u);
        EXPECT_EQ(vordel::getU32(chunks[i].header.data()), c.counts[i]);
        EXPECT_EQ(vordel::getU32(chunks[i].header.data() + 4), 1u);
        // The announced total counts only whole records, so trailing extra bytes never raise it.
        EXPECT_EQ(vordel::getU32(chunks[i].header.data() + 8), c.records);
        EXPECT_EQ(chunks[i].records.size(), c.counts[i] * kListRecordSize);
        joined.insert(joined.end(), chunks[i].records.begin(), chunks[i].records.end());
    }
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), records.begin()));
    // The joined chunks match the whole records and stop before the extra bytes, which are
    // dropped.
    EXPECT_EQ(joined.size(), c.records * kListRecordSize);
}

// An empty list still yields one chunk with a count of 0; 31 extra bytes, less than one record,
// add nothing; 101 records split as 100 and 1; and a per-chunk limit of 0 behaves like 1, giving
// one record per chunk.
INSTANTIATE_TEST_SUITE_P(Table, DvrsimListChunks,
                         ::testing::Values(ChunkCase{0, 0, 100, {0}}, ChunkCase{0, 31, 100, {0}},
                                           ChunkCase{1, 0, 100, {1}}, ChunkCase{100, 0, 100, {100}},
                                           ChunkCase{101, 0, 100, {100, 1}}, ChunkCase{250, 7, 100, {100, 100, 50}},
                                           ChunkCase{3, 0, 0, {1, 1, 1}}));

} // namespace
} // namespace dvrsim
