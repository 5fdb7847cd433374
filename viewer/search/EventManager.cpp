#include "viewer/search/EventManager.h"

#include "viewer/search/EventRecord.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <system_error>
#include <utility>

namespace viewer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "VordelEvent";

// Whole records of a chunk; nullopt when the announced count does not match the size.
std::optional<std::span<const std::uint8_t>> chunkRecords(std::uint32_t count, std::span<const std::uint8_t> data)
{
    if (count != data.size() / EventManager::kRecordSize)
        return std::nullopt;
    return data.first(static_cast<std::size_t>(count) * EventManager::kRecordSize);
}

// The sorted file's offsets are u32: records beyond what they can address are left out.
constexpr std::uint64_t kLongestSortedFile = 0xFFFFFFFFu - 0xFFFFFFFFu % EventManager::kRecordSize;

} // namespace

EventManager::EventManager(fs::path folder) : m_folder(std::move(folder))
{
    std::error_code ignored;
    fs::create_directories(m_folder, ignored);
}

fs::path EventManager::monthFilePath(int year, int month, MonthFile kind) const
{
    const char* extension = kind == MonthFile::Event ? "event" : kind == MonthFile::Index ? "idx" : "tmp";
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d_%02d.%s", kPrefix.data(), year, month, extension);
    return m_folder / name;
}

void EventManager::clearAll()
{
    m_receiving.close();
    m_listOpen = false;
    m_indexLoaded = false;
    std::error_code error;
    fs::directory_iterator it(m_folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (!path.filename().string().starts_with(kPrefix))
            continue;
        // A link is removed itself, never its target; folders are left alone.
        std::error_code statusError;
        if (fs::is_directory(fs::symlink_status(path, statusError)))
            continue;
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

bool EventManager::beginMonthFile(std::uint32_t total, std::uint32_t count, int year, int month,
                                  std::span<const std::uint8_t> data)
{
    m_receiving.close();
    // An index built from an earlier list of this month would not match the new one.
    std::error_code ignored;
    fs::remove(monthFilePath(year, month, MonthFile::Index), ignored);
    fs::remove(monthFilePath(year, month, MonthFile::Sorted), ignored);
    if (m_indexLoaded && m_indexYear == year && m_indexMonth == month)
        m_indexLoaded = false;

    m_receivingPath = monthFilePath(year, month, MonthFile::Event);
    m_receiving = BinaryFile(m_receivingPath, BinaryFile::Mode::CreateWrite);
    m_listOpen = true;
    m_writeFailed = !m_receiving.isOpen();
    m_expected = total;
    m_received = 0;

    const auto records = chunkRecords(count, data);
    if (!records)
        return false;
    storeChunk(*records);
    m_received = count;
    return m_received >= m_expected && finishReceiving();
}

bool EventManager::appendChunk(std::uint32_t count, std::span<const std::uint8_t> data)
{
    if (!m_listOpen)
        return false;
    const auto records = chunkRecords(count, data);
    if (!records)
        return false;
    storeChunk(*records);
    m_received += count;
    return m_received >= m_expected && finishReceiving();
}

void EventManager::storeChunk(std::span<const std::uint8_t> records)
{
    // Flushed per chunk: the file holds what has arrived even while the list is incomplete.
    const bool stored = m_receiving.write(records) && m_receiving.flush();
    m_writeFailed = m_writeFailed || !stored;
}

bool EventManager::finishReceiving()
{
    m_writeFailed = !m_receiving.close() || m_writeFailed;
    m_listOpen = false;
    // A partly stored list must not look cached: without the file the dialog asks again.
    if (m_writeFailed) {
        std::error_code ignored;
        fs::remove(m_receivingPath, ignored);
    }
    return true;
}

bool EventManager::hasMonth(int year, int month) const
{
    return BinaryFile(monthFilePath(year, month, MonthFile::Event), BinaryFile::Mode::Read).isOpen();
}

bool EventManager::loadIndex(int year, int month, MonthIndex& out)
{
    if (!readIndexFile(year, month) && !buildIndex(year, month)) {
        out = MonthIndex{};
        return false;
    }
    m_indexLoaded = true;
    m_indexYear = year;
    m_indexMonth = month;
    out = m_index;
    return true;
}

bool EventManager::readIndexFile(int year, int month)
{
    BinaryFile file(monthFilePath(year, month, MonthFile::Index), BinaryFile::Mode::Read);
    std::array<std::uint8_t, MonthIndex::kFileSize> bytes{};
    if (file.read(bytes) != bytes.size())
        return false;  // missing or short: rebuilt from the list
    m_index = *MonthIndex::decode(bytes);
    return true;
}

void EventManager::forEachDayRecord(BinaryFile& events, int year, int month,
                                    const std::function<void(int, std::span<const std::uint8_t>)>& visit) const
{
    PageBuffer block{};
    std::size_t got = 0;
    do {
        got = events.read(block);
        for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize) {
            const std::span<const std::uint8_t> record(block.data() + at, kRecordSize);
            const CalendarTime shown = m_time.toDisplayTime(calendarTimeOf(*vordel::DvrTime::decode(record))).time;
            // Records of other months, and damaged dates that name no day, belong to no day.
            if (shown.valid() && shown.year == year && shown.month == month)
                visit(shown.day, record);
        }
    } while (got == block.size());
}

bool EventManager::buildIndex(int year, int month)
{
    BinaryFile events(monthFilePath(year, month, MonthFile::Event), BinaryFile::Mode::Read);
    if (!events.isOpen())
        return false;

    // First pass: the size of every display day. A day may come back after
    // another (daylight saving ending at midnight, a recorder that does not
    // sort), so the days are laid out in day order rather than as they come.
    MonthIndex index;
    std::uint64_t listed = 0;
    forEachDayRecord(events, year, month, [&](int day, std::span<const std::uint8_t>) {
        DayIndexEntry* entry = index.day(day);
        if (entry == nullptr || listed + kRecordSize > kLongestSortedFile)
            return;
        entry->count += 1;
        entry->length += kRecordSize;
        listed += kRecordSize;
    });
    std::uint32_t offset = 0;
    for (DayIndexEntry& entry : index.days) {
        if (entry.count == 0)
            continue;  // a day without records keeps three zeros
        entry.offset = offset;
        offset += entry.length;
    }

    // Second pass: each record to its day's next place, in list order within the day.
    BinaryFile sorted(monthFilePath(year, month, MonthFile::Sorted), BinaryFile::Mode::CreateWrite);
    if (!sorted.isOpen() || !events.seek(0))
        return false;
    std::array<std::uint64_t, MonthIndex::kDays> next{};
    for (int day = 1; day <= MonthIndex::kDays; ++day)
        next[static_cast<std::size_t>(day - 1)] = index.day(day)->offset;
    std::uint64_t position = 0;
    bool written = true;
    forEachDayRecord(events, year, month, [&](int day, std::span<const std::uint8_t> record) {
        const DayIndexEntry* entry = index.day(day);
        if (entry == nullptr)
            return;
        std::uint64_t& place = next[static_cast<std::size_t>(day - 1)];
        if (place >= static_cast<std::uint64_t>(entry->offset) + entry->length)
            return;
        if (place != position)
            written = sorted.seek(place) && written;
        written = sorted.write(record) && written;
        place += kRecordSize;
        position = place;
    });

    if (!sorted.close() || !written)
        return false;
    m_index = index;
    const auto image = m_index.encode();
    BinaryFile indexFile(monthFilePath(year, month, MonthFile::Index), BinaryFile::Mode::CreateWrite);
    // An .idx that could not be written whole is rebuilt at the next load.
    if (!indexFile.write(image) || !indexFile.close()) {
        std::error_code ignored;
        fs::remove(monthFilePath(year, month, MonthFile::Index), ignored);
    }
    return true;
}

int EventManager::readPage(int page, int day, PageBuffer& out)
{
    const DayIndexEntry* entry = m_index.day(day);
    if (!m_indexLoaded || entry == nullptr || page < 1)
        return 0;
    const std::uint64_t offset = entry->offset + static_cast<std::uint64_t>(page - 1) * kPageBytes;
    const std::uint64_t end = static_cast<std::uint64_t>(entry->offset) + entry->length;
    if (offset >= end)
        return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, kPageBytes));
    BinaryFile file(monthFilePath(m_indexYear, m_indexMonth, MonthFile::Sorted), BinaryFile::Mode::Read);
    if (!file.seek(offset) || file.read(std::span(out).first(n)) != n)
        return 0;
    return static_cast<int>(n / kRecordSize);
}

} // namespace viewer
