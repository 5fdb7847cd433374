#pragma once

#include "platform/Paths.h"
#include "viewer/search/BinaryFile.h"
#include "viewer/search/MonthIndex.h"
#include "viewer/session/EventListStore.h"
#include "viewer/session/TimeManager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace viewer {

// The view's local store of received event lists. A month's list is written
// as received to "VordelEvent<yyyy>_<mm>.event"; loadIndex sorts it by display
// day (the recorder's time zone, days in order, list order within a day) into
// ".tmp" and a 372-byte ".idx", and
// readPage reads one day back 100 events at a time. The files are a cache for
// one search dialog session. Window thread only.
class EventManager final : public EventListStore {
public:
    static constexpr std::size_t kRecordSize = 32;
    static constexpr std::size_t kRecordsPerPage = 100;
    static constexpr std::size_t kPageBytes = kRecordsPerPage * kRecordSize;  // 3,200
    using PageBuffer = std::array<std::uint8_t, kPageBytes>;

    enum class MonthFile { Event, Index, Sorted };  // .event, .idx, .tmp

    // Creates `folder` (errors ignored).
    explicit EventManager(std::filesystem::path folder = platform::eventCacheDirectory());

    const std::filesystem::path& folder() const { return m_folder; }
    // Path of one of a month's files in the folder.
    std::filesystem::path monthFilePath(int year, int month, MonthFile kind) const;

    // Deletes every file of the folder whose name starts with "VordelEvent";
    // closes a month file being received. Nothing outside the folder is touched.
    void clearAll();

    // First chunk of a month's list: recreates the month's .event file (and drops
    // the month's old .idx/.tmp). A chunk whose count is not size / 32 is not
    // written. True when `total` records have arrived.
    bool beginMonthFile(std::uint32_t total, std::uint32_t count, int year, int month,
                        std::span<const std::uint8_t> data) override;
    // Each further chunk; skipped when its count is not size / 32 or no list is
    // being received. True when the list became complete with this chunk.
    bool appendChunk(std::uint32_t count, std::span<const std::uint8_t> data) override;
    // Copies the rules used to sort records into display days.
    void setTimeRules(const TimeManager& rules) override { m_time = rules; }
    const TimeManager& timeRules() const { return m_time; }

    // True when the month's .event file can be opened for reading.
    bool hasMonth(int year, int month) const;
    // Reads the month's .idx, or builds .tmp and .idx from .event when the .idx
    // is missing or short. On success the month is remembered for readPage and
    // its index copied to `out`; on failure (no .event) `out` is all zero.
    bool loadIndex(int year, int month, MonthIndex& out);
    // Page `page` (1-based) of day `day` (1-31) of the remembered month into
    // `out`; returns the number of records read, 0 to 100.
    int readPage(int page, int day, PageBuffer& out);

private:
    bool buildIndex(int year, int month);
    // Calls `visit(day, record)` for every whole record of `events` whose
    // display date lies in the month, in file order.
    void forEachDayRecord(BinaryFile& events, int year, int month,
                          const std::function<void(int, std::span<const std::uint8_t>)>& visit) const;
    bool readIndexFile(int year, int month);
    void storeChunk(std::span<const std::uint8_t> records);
    bool finishReceiving();

    std::filesystem::path m_folder;
    TimeManager m_time;

    // The list being received.
    BinaryFile m_receiving;
    std::filesystem::path m_receivingPath;
    bool m_listOpen = false;
    bool m_writeFailed = false;
    std::uint64_t m_expected = 0;
    std::uint64_t m_received = 0;

    // The loaded index.
    bool m_indexLoaded = false;
    int m_indexYear = 0;
    int m_indexMonth = 0;
    MonthIndex m_index;
};

} // namespace viewer
