/*
 * EventManager stores one month's event list, received as a first chunk followed by further
 * chunks, as an event file. It then sorts the records into display days in a sorted file plus a
 * per-day index of count, offset and length, and serves any day in pages of a hundred records.
 * These tests feed lists through beginMonthFile and appendChunk, then read them back with
 * loadIndex and readPage. They check zone shifts, days that recur out of order, inconsistent
 * chunks, damaged or short index files, and out-of-range requests. They also cover the per-view
 * folders from ViewEventFolder and what clearAll removes.
 */
#include "SearchTestSupport.h"

#include "viewer/search/EventManager.h"
#include "viewer/search/EventPaging.h"
#include "viewer/search/ViewEventFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace viewer {
namespace {

namespace fs = std::filesystem;
using test::eventBytes;
using test::serialAt;

// The year and month every list in these tests is received as.
constexpr int kYear = 2008;
constexpr int kMonth = 5;

std::vector<std::uint8_t> concat(const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> out;
    for (const auto& record : records)
        out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::vector<std::uint8_t> fileBytes(const fs::path& path)
{
    // Reads the whole file as bytes; a missing file gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Truncates first, so the file holds exactly `bytes`.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class EventManagerFixture : public ::testing::Test {
protected:
    // Receives `records` as one month's list in chunks of `perChunk`; true when it completed.
    bool receive(const std::vector<std::vector<std::uint8_t>>& records, std::size_t perChunk = 64)
    {
        // The do-while makes even an empty list send one beginMonthFile call with zero records and
        // an empty chunk.
        const auto total = static_cast<std::uint32_t>(records.size());
        bool complete = false;
        std::size_t at = 0;
        do {
            const std::size_t n = std::min(perChunk, records.size() - at);
            const auto chunk = concat({records.begin() + static_cast<std::ptrdiff_t>(at),
                                       records.begin() + static_cast<std::ptrdiff_t>(at + n)});
            // The first chunk opens the list with the total count; later chunks are appended. The
            // result of the last call is returned.
            complete = at == 0 ? manager.beginMonthFile(total, static_cast<std::uint32_t>(n), kYear, kMonth, chunk)
                               : manager.appendChunk(static_cast<std::uint32_t>(n), chunk);
            at += n;
        } while (at < records.size());
        return complete;
    }

    // Serials of every record of a day, page by page.
    std::vector<std::uint32_t> daySerials(int day)
    {
        // Reads pages from 1 until one holds fewer than kRecordsPerPage records. A day of exactly
        // 100 records therefore also reads an empty second page.
        std::vector<std::uint32_t> serials;
        EventManager::PageBuffer page{};
        for (int p = 1;; ++p) {
            const int records = manager.readPage(p, day, page);
            for (int i = 0; i < records; ++i)
                serials.push_back(serialAt(page.data() + i * EventManager::kRecordSize));
            if (records < static_cast<int>(EventManager::kRecordsPerPage))
                return serials;
        }
    }

    fs::path file(EventManager::MonthFile kind) const { return manager.monthFilePath(kYear, kMonth, kind); }

    // Declared before `manager` so the temporary folder exists when the manager is built on its
    // path.
    test::TempFolder folder;
    EventManager manager{folder.path()};
};

// --- Paging of one day --------------------------------------------------------------

struct DayPagesCase {
    int events;
    int pageCount;
    // The trailing 0 is the page just past the last one, which must read nothing.
    std::vector<int> rowsPerPage;  // pages 1..pageCount, then one page past the end

    friend void PrintTo(const DayPagesCase& c, std::ostream* os) { *os << c.events << " events"; }
};

class EventManagerDayPages : public EventManagerFixture, public ::testing::WithParamInterface<DayPagesCase> {};

TEST_P(EventManagerDayPages, PagesHoldHundredEventsInListOrder)
{
    const DayPagesCase& c = GetParam();
    std::vector<std::vector<std::uint8_t>> records;
    // Every event falls on day 14 at a distinct time (i/60 minutes, i%60 seconds) with number i,
    // so pages must return numbers 0, 1, 2 … in list order.
    for (int i = 0; i < c.events; ++i)
        records.push_back(eventBytes({kYear, kMonth, 14, 10, i / 60, i % 60}, static_cast<std::uint32_t>(i)));
    ASSERT_TRUE(receive(records));

    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    EXPECT_EQ(index.day(14)->count, static_cast<std::uint32_t>(c.events));
    EXPECT_EQ(EventPaging::pageCount(index.day(14)->count), c.pageCount);

    std::uint32_t expectedSerial = 0;
    for (std::size_t p = 0; p < c.rowsPerPage.size(); ++p) {
        EventManager::PageBuffer page{};
        const int rows = manager.readPage(static_cast<int>(p + 1), 14, page);
        ASSERT_EQ(rows, c.rowsPerPage[p]) << "page " << p + 1;
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(serialAt(page.data() + i * EventManager::kRecordSize), expectedSerial++);
    }
    EXPECT_EQ(expectedSerial, static_cast<std::uint32_t>(c.events));
}

INSTANTIATE_TEST_SUITE_P(Cases, EventManagerDayPages,
                         ::testing::Values(DayPagesCase{250, 3, {100, 100, 50, 0}},
                                           DayPagesCase{100, 2, {100, 0, 0}},
                                           DayPagesCase{99, 1, {99, 0}},
                                           DayPagesCase{1, 1, {1, 0}}));

// --- Sorting into display days ------------------------------------------------------

struct DisplayDayCase {
    const char* name;
    std::int32_t zoneMinutes;
    std::vector<CalendarTime> recorderTimes;                  // serial = position
    std::map<int, std::vector<std::uint32_t>> expectedDays;   // display day -> serials

    friend void PrintTo(const DisplayDayCase& c, std::ostream* os) { *os << c.name; }
};

class EventManagerDisplayDays : public EventManagerFixture, public ::testing::WithParamInterface<DisplayDayCase> {};

TEST_P(EventManagerDisplayDays, RecordsOfOtherDisplayMonthsAreCountedUnderNoDay)
{
    const DisplayDayCase& c = GetParam();
    // Zone rules are set before the list arrives because sorting into days uses them.
    manager.setTimeRules(test::zoneRules(c.zoneMinutes));
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t i = 0; i < c.recorderTimes.size(); ++i)
        records.push_back(eventBytes(c.recorderTimes[i], static_cast<std::uint32_t>(i)));
    ASSERT_TRUE(receive(records));

    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    std::size_t listed = 0;
    for (int day = 1; day <= MonthIndex::kDays; ++day) {
        const auto expected = c.expectedDays.contains(day) ? c.expectedDays.at(day) : std::vector<std::uint32_t>{};
        EXPECT_EQ(index.day(day)->count, expected.size()) << "day " << day;
        EXPECT_EQ(daySerials(day), expected) << "day " << day;
        listed += expected.size();
    }
    // Records that land in another display month are left out of the sorted file, so its size is
    // exactly the listed records times the record size.
    EXPECT_EQ(fs::file_size(file(EventManager::MonthFile::Sorted)), listed * EventManager::kRecordSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventManagerDisplayDays,
    ::testing::Values(
        DisplayDayCase{"ZoneAheadPushesMonthEndIntoJune", 60,
                       {{2008, 5, 15, 12, 0, 0}, {2008, 5, 31, 22, 0, 0}, {2008, 5, 31, 23, 30, 0}},
                       {{15, {0}}, {31, {1}}}},
        DisplayDayCase{"ZoneBehindPullsMonthStartIntoApril", -60,
                       {{2008, 5, 1, 0, 30, 0}, {2008, 5, 1, 1, 30, 0}, {2008, 5, 31, 23, 59, 59}},
                       {{1, {1}}, {31, {2}}}},
        DisplayDayCase{"DamagedDatesNameNoDay", 0,
                       {{2008, 5, 0, 10, 0, 0}, {2008, 5, 32, 10, 0, 0}, {2008, 5, 2, 10, 0, 0}},
                       {{2, {2}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A display day that comes back after another day (daylight saving ending at
// midnight, a recorder that does not sort) keeps every one of its events.
struct ReturningDayCase {
    const char* name;
    std::vector<CalendarTime> recorderTimes;                            // serial = position
    std::map<int, std::vector<std::uint32_t>> expectedDays;            // day -> serials
    // Each entry is count, byte offset into the sorted file, and byte length.
    std::map<int, DayIndexEntry> expectedEntries;                      // day -> index entry

    friend void PrintTo(const ReturningDayCase& c, std::ostream* os) { *os << c.name; }
};

class EventManagerReturningDays : public EventManagerFixture,
                                  public ::testing::WithParamInterface<ReturningDayCase> {};

TEST_P(EventManagerReturningDays, EveryEventOfADayCanBePagedTo)
{
    const ReturningDayCase& c = GetParam();
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t i = 0; i < c.recorderTimes.size(); ++i)
        records.push_back(eventBytes(c.recorderTimes[i], static_cast<std::uint32_t>(i)));
    // Chunks of two records make one day's records arrive across several chunks.
    ASSERT_TRUE(receive(records, 2));

    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    for (const auto& [day, entry] : c.expectedEntries)
        EXPECT_EQ(*index.day(day), entry) << "day " << day;
    std::size_t listed = 0;
    for (int day = 1; day <= MonthIndex::kDays; ++day) {
        const auto expected = c.expectedDays.contains(day) ? c.expectedDays.at(day) : std::vector<std::uint32_t>{};
        EXPECT_EQ(daySerials(day), expected) << "day " << day;
        listed += expected.size();
    }
    EXPECT_EQ(fs::file_size(file(EventManager::MonthFile::Sorted)), listed * EventManager::kRecordSize);

    // The index read back from .idx says the same.
    EventManager again{folder.path()};
    MonthIndex reread;
    ASSERT_TRUE(again.loadIndex(kYear, kMonth, reread));
    EXPECT_EQ(reread, index);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventManagerReturningDays,
    ::testing::Values(
        ReturningDayCase{"FirstMayComesBackAfterSecondMay",
                         {{kYear, kMonth, 1, 10, 0, 0}, {kYear, kMonth, 2, 10, 0, 0}, {kYear, kMonth, 1, 11, 0, 0}},
                         {{1, {0, 2}}, {2, {1}}},
                         {{1, {2, 0, 64}}, {2, {1, 64, 32}}}},
        ReturningDayCase{"DaysInterleavedAcrossChunks",
                         {{kYear, kMonth, 3, 1, 0, 0}, {kYear, kMonth, 3, 2, 0, 0}, {kYear, kMonth, 4, 1, 0, 0},
                          {kYear, kMonth, 3, 5, 0, 0}, {kYear, kMonth, 4, 2, 0, 0}, {kYear, kMonth, 3, 6, 0, 0}},
                         {{3, {0, 1, 3, 5}}, {4, {2, 4}}},
                         {{3, {4, 0, 128}}, {4, {2, 128, 64}}}},
        ReturningDayCase{"LaterDayFirstAndOtherMonthsBetween",
                         {{kYear, kMonth, 31, 9, 0, 0}, {kYear, 6, 1, 0, 0, 0}, {kYear, kMonth, 2, 8, 0, 0},
                          {kYear, kMonth, 31, 7, 0, 0}},
                         {{2, {2}}, {31, {0, 3}}},
                         {{2, {1, 0, 32}}, {31, {2, 32, 64}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Receiving a list in chunks -----------------------------------------------------

struct Chunk {
    // Records are 32 bytes each, as the stored sizes below show.
    std::uint32_t count;  // announced
    std::size_t bytes;    // sent
};

struct ChunkCase {
    const char* name;
    std::uint32_t total;
    std::vector<Chunk> chunks;
    std::vector<bool> completes;  // result of each chunk
    std::uintmax_t storedBytes;

    friend void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }
};

class EventManagerChunks : public EventManagerFixture, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(EventManagerChunks, OnlyConsistentChunksAreStoredAndCounted)
{
    const ChunkCase& c = GetParam();
    std::uint32_t serial = 0;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
        std::vector<std::uint8_t> data;
        // Whole records are repeated and then cut to the exact byte count, so a chunk can end in a
        // partial record.
        while (data.size() < c.chunks[i].bytes) {
            const auto record = eventBytes({kYear, kMonth, 9, 8, 0, 0}, serial++);
            data.insert(data.end(), record.begin(), record.end());
        }
        data.resize(c.chunks[i].bytes);
        const bool complete = i == 0 ? manager.beginMonthFile(c.total, c.chunks[i].count, kYear, kMonth, data)
                                     : manager.appendChunk(c.chunks[i].count, data);
        EXPECT_EQ(complete, c.completes[i]) << "chunk " << i;
    }
    // The month counts as present in every case, even when nothing was stored.
    EXPECT_TRUE(manager.hasMonth(kYear, kMonth));
    EXPECT_EQ(fs::file_size(file(EventManager::MonthFile::Event)), c.storedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventManagerChunks,
    ::testing::Values(
        ChunkCase{"Consistent", 3, {{2, 64}, {1, 32}}, {false, true}, 96},
        ChunkCase{"MismatchedChunkSkippedListNeverCompletes", 3, {{2, 64}, {1, 64}, {2, 32}, {0, 0}},
                  {false, false, false, false}, 64},
        ChunkCase{"MismatchedFirstChunkLeavesFileEmpty", 2, {{2, 32}}, {false}, 0},
        ChunkCase{"MismatchedFirstChunkThenFullList", 2, {{2, 32}, {2, 64}}, {false, true}, 64},
        ChunkCase{"TrailingPartialRecordNotStored", 1, {{1, 40}}, {true}, 32},
        ChunkCase{"EmptyListCompletesAtOnce", 0, {{0, 0}}, {true}, 0},
        ChunkCase{"MoreThanAnnouncedStillCompletes", 1, {{2, 64}}, {true}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerFixture, NewListDoesNotInheritTheCountOfTheLastOne)
{
    const auto two = concat({eventBytes({kYear, kMonth, 1, 0, 0, 0}, 0), eventBytes({kYear, kMonth, 1, 0, 0, 1}, 1)});
    ASSERT_TRUE(manager.beginMonthFile(2, 2, kYear, kMonth, two));

    // The new list's received count starts at zero, not at the two records of the completed list.
    // After the mismatched first chunk, two single records reach its total of 2.
    EXPECT_FALSE(manager.beginMonthFile(2, 3, kYear, kMonth, two));  // mismatch: nothing received yet
    EXPECT_FALSE(manager.appendChunk(1, eventBytes({kYear, kMonth, 1, 0, 0, 2}, 2)));
    EXPECT_TRUE(manager.appendChunk(1, eventBytes({kYear, kMonth, 1, 0, 0, 3}, 3)));
}

TEST_F(EventManagerFixture, ChunkWithoutAListInProgressIsIgnored)
{
    // appendChunk is ignored when no list is open, including after a list has completed, so the
    // event file keeps only the one 32-byte record.
    EXPECT_FALSE(manager.appendChunk(1, eventBytes({kYear, kMonth, 1, 0, 0, 0}, 0)));
    ASSERT_TRUE(manager.beginMonthFile(1, 1, kYear, kMonth, eventBytes({kYear, kMonth, 1, 0, 0, 0}, 0)));
    EXPECT_FALSE(manager.appendChunk(1, eventBytes({kYear, kMonth, 1, 0, 0, 1}, 1)));
    EXPECT_EQ(fs::file_size(file(EventManager::MonthFile::Event)), 32u);
}

TEST_F(EventManagerFixture, NewListOfAMonthReplacesItsOldIndex)
{
    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 6, 1, 0, 0}, 0)}));
    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    ASSERT_EQ(index.day(6)->count, 1u);

    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 7, 1, 0, 0}, 5), eventBytes({kYear, kMonth, 7, 2, 0, 0}, 6)}));
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    // The second list replaces the month's files, so day 6 is empty and day 7 holds serials 5 and
    // 6.
    EXPECT_EQ(index.day(6)->count, 0u);
    EXPECT_EQ(daySerials(7), (std::vector<std::uint32_t>{5, 6}));
}

// --- Index file ---------------------------------------------------------------------

TEST_F(EventManagerFixture, LoadIndexFailsWithoutEventFileAndLeavesIndexZero)
{
    MonthIndex index;
    // The index is filled with 7s so the test can see a failed load reset it to all zeros.
    index.days.fill(DayIndexEntry{7, 7, 7});
    EXPECT_FALSE(manager.hasMonth(kYear, kMonth));
    EXPECT_FALSE(manager.loadIndex(kYear, kMonth, index));
    EXPECT_EQ(index, MonthIndex{});
    // A failed load writes no index file, and reading a page then gives 0 records.
    EXPECT_FALSE(fs::exists(file(EventManager::MonthFile::Index)));
    EventManager::PageBuffer page{};
    EXPECT_EQ(manager.readPage(1, 1, page), 0);
}

TEST_F(EventManagerFixture, IndexFileIsLittleEndianCountOffsetLengthPerDay)
{
    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 2, 1, 0, 0}, 0), eventBytes({kYear, kMonth, 31, 1, 0, 0}, 1),
                         eventBytes({kYear, kMonth, 31, 2, 0, 0}, 2)}));
    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));

    // The entry for day d starts at (d - 1) * 12. Offsets and lengths are bytes in the sorted
    // file, so day 31 starts after day 2's single 32-byte record.
    std::vector<std::uint8_t> expected(MonthIndex::kFileSize, 0);
    expected[1 * 12 + 0] = 1;   // day 2: count 1, offset 0, length 32
    expected[1 * 12 + 8] = 32;
    expected[30 * 12 + 0] = 2;  // day 31: count 2, offset 32, length 64
    expected[30 * 12 + 4] = 32;
    expected[30 * 12 + 8] = 64;
    EXPECT_EQ(fileBytes(file(EventManager::MonthFile::Index)), expected);
}

TEST_F(EventManagerFixture, ExistingIndexIsReadWithoutTheEventFile)
{
    vordel::ByteWriter idx(MonthIndex::kFileSize);
    idx.u32(4 * 12, 1).u32(4 * 12 + 4, 32).u32(4 * 12 + 8, 32);  // day 5: the second record of .tmp
    writeFile(file(EventManager::MonthFile::Index), idx.buffer());
    writeFile(file(EventManager::MonthFile::Sorted),
              concat({eventBytes({kYear, kMonth, 1, 0, 0, 0}, 10), eventBytes({kYear, kMonth, 5, 0, 0, 0}, 11)}));

    MonthIndex index;
    // loadIndex takes an existing index as it is, without the event file, and readPage reads at
    // its offset, giving the second record, serial 11.
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    EXPECT_EQ(*index.day(5), (DayIndexEntry{1, 32, 32}));
    EXPECT_EQ(daySerials(5), std::vector<std::uint32_t>{11});
}

class EventManagerShortIndex : public EventManagerFixture, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EventManagerShortIndex, ShortIndexIsRebuiltFromTheEventFile)
{
    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 2, 1, 0, 0}, 0), eventBytes({kYear, kMonth, 20, 1, 0, 0}, 1)}));
    MonthIndex built;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, built));
    // Each parameter cuts the index file to a shorter size. A new manager must rebuild the same
    // index from the event file and rewrite it at full size.
    fs::resize_file(file(EventManager::MonthFile::Index), GetParam());

    EventManager reopened(folder.path());
    MonthIndex loaded;
    ASSERT_TRUE(reopened.loadIndex(kYear, kMonth, loaded));
    EXPECT_EQ(loaded, built);
    EXPECT_EQ(fs::file_size(file(EventManager::MonthFile::Index)), MonthIndex::kFileSize);
    EventManager::PageBuffer page{};
    ASSERT_EQ(reopened.readPage(1, 20, page), 1);
    EXPECT_EQ(serialAt(page.data()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EventManagerShortIndex, ::testing::Values(0u, 12u, 371u));

TEST_F(EventManagerFixture, DamagedIndexEntriesReadNothing)
{
    vordel::ByteWriter idx(MonthIndex::kFileSize);
    // Offsets and lengths are bytes. Day 2 claims three records, 96 bytes, but the file holds only
    // 32. loadIndex still succeeds, while readPage returns 0 for both damaged days rather than a
    // partial page.
    idx.u32(0, 100).u32(4, 0xFFFFFF00u).u32(8, 0xFFFFFFFFu);  // day 1 far beyond the file
    idx.u32(12, 3).u32(16, 0).u32(20, 96);                    // day 2 longer than the file
    writeFile(file(EventManager::MonthFile::Index), idx.buffer());
    writeFile(file(EventManager::MonthFile::Sorted), eventBytes({kYear, kMonth, 2, 0, 0, 0}, 0));

    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    EventManager::PageBuffer page{};
    EXPECT_EQ(manager.readPage(1, 1, page), 0);
    EXPECT_EQ(manager.readPage(2, 1, page), 0);
    EXPECT_EQ(manager.readPage(1, 2, page), 0);
}

TEST_F(EventManagerFixture, PageAndDayOutsideTheirRangesReadNothing)
{
    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 1, 1, 0, 0}, 0), eventBytes({kYear, kMonth, 31, 1, 0, 0}, 1)}));
    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    EventManager::PageBuffer page{};
    // Pages below 1 and days outside 1-31 read nothing, while a valid request on the same files
    // still returns its record.
    for (const auto& [p, day] : std::vector<std::pair<int, int>>{{0, 1}, {-1, 1}, {1, 0}, {1, 32}, {1, -5}})
        EXPECT_EQ(manager.readPage(p, day, page), 0) << "page " << p << " day " << day;
    EXPECT_EQ(manager.readPage(1, 31, page), 1);
}

// --- Folder -------------------------------------------------------------------------

TEST(EventManagerFolder, ConstructionCreatesTheFolder)
{
    test::TempFolder parent;
    const fs::path folder = parent.path() / "cache" / "VordelSearchEvent";
    // The constructor also creates the missing parent "cache" folder.
    EventManager manager(folder);
    EXPECT_TRUE(fs::is_directory(folder));
}

// Two views searching at once: each keeps its month files in a folder of its
// own, so one view's clearing never takes the other's list; a view's folder
// goes with the view.
TEST(EventManagerFolder, ViewsKeepTheirMonthFilesApart)
{
    test::TempFolder parent;
    const fs::path cache = parent.path() / "cache" / "VordelSearchEvent";
    const auto records = std::vector<std::uint8_t>(eventBytes({kYear, kMonth, 3, 10, 0, 0}, 2));
    fs::path firstFolder;
    {
        // Two folders under one cache get different subfolders, readable only by their owner.
        // clearAll on the second leaves the first view's list intact, and each subfolder is
        // removed when its ViewEventFolder is destroyed.
        ViewEventFolder first(cache);
        ViewEventFolder second(cache);
        ASSERT_TRUE(first.ownFolder() && second.ownFolder());
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(first.path().parent_path(), cache);
        EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
        firstFolder = first.path();

        EventManager firstView(first.path());
        EventManager secondView(second.path());
        EXPECT_TRUE(firstView.beginMonthFile(1, 1, kYear, kMonth, records));
        EXPECT_TRUE(secondView.beginMonthFile(1, 1, kYear, kMonth, records));
        secondView.clearAll();
        EXPECT_FALSE(secondView.hasMonth(kYear, kMonth));
        MonthIndex index;
        ASSERT_TRUE(firstView.loadIndex(kYear, kMonth, index));
        EXPECT_EQ(index.day(3)->count, 1u);
    }
    EXPECT_FALSE(fs::exists(firstFolder));
    EXPECT_TRUE(fs::is_directory(cache)) << "the shared cache folder stays";
}

TEST(EventManagerFolder, ViewFallsBackToTheCacheWhenItCannotMakeItsFolder)
{
    test::TempFolder parent;
    const fs::path blocker = parent.path() / "file";
    writeFile(blocker, {1});
    {
        // When a regular file stands where the cache's parent should be, no folder can be made.
        // The view then reports no folder of its own, uses the cache path itself, and leaves the
        // blocking file in place on destruction.
        ViewEventFolder folder(blocker / "VordelSearchEvent");
        EXPECT_FALSE(folder.ownFolder());
        EXPECT_EQ(folder.path(), blocker / "VordelSearchEvent");
    }
    EXPECT_TRUE(fs::is_regular_file(blocker));
}

TEST(EventManagerFolder, ListThatCannotBeStoredCompletesButIsNotCached)
{
    test::TempFolder parent;
    const fs::path blocker = parent.path() / "file";
    writeFile(blocker, {1});
    EventManager manager(blocker / "VordelSearchEvent");  // the folder cannot be created

    // A list that cannot be written still reports complete, but the month is not cached and its
    // index cannot be loaded.
    EXPECT_TRUE(manager.beginMonthFile(1, 1, kYear, kMonth, eventBytes({kYear, kMonth, 1, 0, 0, 0}, 0)));
    EXPECT_FALSE(manager.hasMonth(kYear, kMonth));
    MonthIndex index;
    EXPECT_FALSE(manager.loadIndex(kYear, kMonth, index));
}

TEST_F(EventManagerFixture, ClearAllRemovesOnlyPrefixedFilesOfTheFolder)
{
    test::TempFolder outside;
    const fs::path target = outside.path() / "VordelEventTarget.event";
    writeFile(target, {1, 2, 3});
    ASSERT_TRUE(receive({eventBytes({kYear, kMonth, 2, 1, 0, 0}, 0)}));
    MonthIndex index;
    ASSERT_TRUE(manager.loadIndex(kYear, kMonth, index));
    writeFile(folder.path() / "VordelEventOther", {1});
    writeFile(folder.path() / "other.txt", {1});
    writeFile(folder.path() / "xVordelEvent2008_05.event", {1});
    fs::create_directory(folder.path() / "keep");
    writeFile(folder.path() / "keep" / "VordelEvent2008_06.event", {1});
    fs::create_directory(folder.path() / "VordelEventFolder");
    writeFile(folder.path() / "VordelEventFolder" / "inside", {1});
    fs::create_symlink(target, folder.path() / "VordelEventLink");
    fs::create_directory_symlink(outside.path(), folder.path() / "VordelEventDirLink");

    // clearAll removes only entries directly in the folder whose names start with the prefix the
    // month files use, including prefixed links. It follows no link, so the target keeps its
    // bytes. It leaves other names, files in subfolders and a prefixed subfolder.
    manager.clearAll();

    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        left.push_back(fs::relative(entry.path(), folder.path()).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"VordelEventFolder", "VordelEventFolder/inside", "keep",
                                              "keep/VordelEvent2008_06.event", "other.txt",
                                              "xVordelEvent2008_05.event"}));
    EXPECT_EQ(fileBytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(manager.hasMonth(kYear, kMonth));
}

} // namespace
} // namespace viewer
