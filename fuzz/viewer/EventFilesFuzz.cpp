// The viewer's event log files: a month's list arrives in chunks of any
// count and size under any time-zone rules, the .idx and .tmp files may be
// damaged or replaced, and the index is loaded and paged through. When the
// index was built from the received list, every record whose display date
// lies in the month is found again under its own day, in list order, and
// nothing else is.
#include "fuzz/FuzzSupport.h"

#include "common/ByteWriter.h"
#include "viewer/search/EventManager.h"
#include "viewer/search/EventRecord.h"

#include <filesystem>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace viewer;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;
using Record = std::vector<std::uint8_t>;

enum Step : std::uint8_t {
    Begin,        // u32 total, u32 count, blob16 data
    Append,       // u32 count, blob16 data
    DamageIndex,  // blob16: the .idx replaced by these bytes
    DamageSorted, // blob16: the .tmp replaced by these bytes
    Load,         // loadIndex, then every day paged through
    ReadPage,     // u8 page, u8 day
    StepCount
};

struct Harness {
    Harness(int year, int month) : year(year), month(month) { manager.clearAll(); }
    ~Harness() { manager.clearAll(); }

    // Day -> the month's records of that display day, in .event order.
    std::map<int, std::vector<Record>> expectedDays() const
    {
        std::map<int, std::vector<Record>> days;
        const auto events = vordel::fuzz::readFile(manager.monthFilePath(year, month, EventManager::MonthFile::Event));
        for (std::size_t at = 0; at + EventManager::kRecordSize <= events.size(); at += EventManager::kRecordSize) {
            const Record record(events.begin() + static_cast<std::ptrdiff_t>(at),
                                events.begin() + static_cast<std::ptrdiff_t>(at + EventManager::kRecordSize));
            const CalendarTime shown =
                manager.timeRules().toDisplayTime(calendarTimeOf(*vordel::DvrTime::decode(record))).time;
            if (shown.valid() && shown.year == year && shown.month == month)
                days[shown.day].push_back(record);
        }
        return days;
    }

    std::vector<Record> pagedDay(int day)
    {
        std::vector<Record> records;
        EventManager::PageBuffer page{};
        for (int p = 1;; ++p) {
            const int count = manager.readPage(p, day, page);
            check(count >= 0 && count <= static_cast<int>(EventManager::kRecordsPerPage), "a page holds 0 to 100 records");
            for (int i = 0; i < count; ++i)
                records.emplace_back(page.begin() + i * static_cast<std::ptrdiff_t>(EventManager::kRecordSize),
                                     page.begin() + (i + 1) * static_cast<std::ptrdiff_t>(EventManager::kRecordSize));
            if (count < static_cast<int>(EventManager::kRecordsPerPage))
                return records;
        }
    }

    void load()
    {
        MonthIndex index;
        if (!manager.loadIndex(year, month, index)) {
            check(index == MonthIndex{}, "a failed load leaves the index zero");
            return;
        }
        if (damaged) {
            for (int day = 1; day <= MonthIndex::kDays; ++day)
                pagedDay(day);
            return;
        }
        const auto expected = expectedDays();
        const auto sortedSize = fs::file_size(manager.monthFilePath(year, month, EventManager::MonthFile::Sorted));
        std::uint64_t listed = 0;
        for (int day = 1; day <= MonthIndex::kDays; ++day) {
            const DayIndexEntry& entry = *index.day(day);
            const auto want = expected.contains(day) ? expected.at(day) : std::vector<Record>{};
            check(entry.count == want.size(), "a day's count is the number of its records in the list");
            check(entry.length == entry.count * EventManager::kRecordSize, "a day's length is its count x 32");
            check(entry.count == 0 || entry.offset == listed, "days lie in day order without gaps");
            check(pagedDay(day) == want, "every record of a day is paged to, in list order");
            listed += entry.length;
        }
        check(listed == sortedSize, "the sorted file holds exactly the month's records");
    }

    int year;
    int month;
    EventManager manager{vordel::fuzz::scratchFolder()};
    // .idx or .tmp replaced, or the list grew after its index was built: the
    // index need not match the list.
    bool damaged = false;
};

void runStep(Harness& h, FuzzReader& in)
{
    switch (static_cast<Step>(in.u8() % StepCount)) {
    case Begin: {
        const std::uint32_t total = in.u32();
        const std::uint32_t count = in.u32();
        h.manager.beginMonthFile(total, count, h.year, h.month, in.blob16());
        h.damaged = false;
        break;
    }
    case Append: {
        const std::uint32_t count = in.u32();
        if (fs::exists(h.manager.monthFilePath(h.year, h.month, EventManager::MonthFile::Index)))
            h.damaged = true;
        h.manager.appendChunk(count, in.blob16());
        break;
    }
    case DamageIndex:
        vordel::fuzz::writeFile(h.manager.monthFilePath(h.year, h.month, EventManager::MonthFile::Index), in.blob16());
        h.damaged = true;
        break;
    case DamageSorted:
        vordel::fuzz::writeFile(h.manager.monthFilePath(h.year, h.month, EventManager::MonthFile::Sorted), in.blob16());
        h.damaged = true;
        break;
    case Load: h.load(); break;
    case ReadPage: {
        EventManager::PageBuffer page{};
        const int number = in.u8();
        const int count = h.manager.readPage(number, in.u8(), page);
        check(count >= 0 && count <= static_cast<int>(EventManager::kRecordsPerPage), "a page holds 0 to 100 records");
        break;
    }
    case StepCount: break;
    }
}

Record event(int year, int month, int day, int hour, int minute, std::uint32_t serial)
{
    return vordel::ByteWriter(32)
        .u8(0, static_cast<std::uint8_t>(day)).u8(1, static_cast<std::uint8_t>(month))
        .u16(2, static_cast<std::uint16_t>(year)).u8(6, static_cast<std::uint8_t>(minute))
        .u8(7, static_cast<std::uint8_t>(hour)).u8(14, static_cast<std::uint8_t>(serial % 16))
        .u8(15, static_cast<std::uint8_t>(serial % 3)).u32(16, serial).take();
}

// Year and month choice, then time-zone rules as the recorder sends them.
SeedBuilder header(std::int32_t zoneMinutes, bool daylight)
{
    SeedBuilder seed;
    seed.u8(8).u8(4);  // 2008, May
    seed.bytes(vordel::ByteWriter(24).u32(0, 1).u8(8, 3).u8(9, 5).u8(10, 2).u8(11, 10).u8(12, 5).u8(13, 3)
                   .u8(14, daylight ? 1 : 0).u8(15, 60).i32(16, zoneMinutes).u8(20, 5).u8(21, 0).u8(22, 5)
                   .u8(23, 0).take());
    return seed;
}

void addChunk(SeedBuilder& seed, Step step, std::uint32_t total, const std::vector<Record>& records)
{
    std::vector<std::uint8_t> data;
    for (const Record& r : records)
        data.insert(data.end(), r.begin(), r.end());
    seed.u8(step);
    if (step == Begin)
        seed.u32(total);
    seed.u32(static_cast<std::uint32_t>(records.size())).blob16(data);
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    // 1 May 10:00, 2 May 10:00, 1 May 11:00: a day that comes back.
    SeedBuilder returning = header(0, false);
    addChunk(returning, Begin, 3, {event(2008, 5, 1, 10, 0, 0), event(2008, 5, 2, 10, 0, 1)});
    addChunk(returning, Append, 3, {event(2008, 5, 1, 11, 0, 2)});
    returning.u8(Load).u8(ReadPage).u8(1).u8(1);
    sink.add("returning-day", returning);

    // 230 events over three days near the month's ends, ahead of the recorder's zone.
    SeedBuilder many = header(-300, true);
    std::vector<Record> records;
    for (std::uint32_t i = 0; i < 230; ++i)
        records.push_back(event(2008, i < 20 ? 4 : 5, i < 20 ? 30 : static_cast<int>(1 + i % 3),
                                static_cast<int>(i % 24), static_cast<int>(i % 60), i));
    addChunk(many, Begin, 230, std::vector<Record>(records.begin(), records.begin() + 100));
    addChunk(many, Append, 230, std::vector<Record>(records.begin() + 100, records.end()));
    many.u8(Load).u8(ReadPage).u8(2).u8(2);
    sink.add("three-days", many);

    SeedBuilder damaged = header(60, false);
    addChunk(damaged, Begin, 1, {event(2008, 5, 31, 23, 30, 7)});
    damaged.u8(Load).u8(DamageIndex).blob16(vordel::ByteWriter(372).u32(0, 5).u32(4, 0xFFFFFF00).u32(8, 500).take());
    damaged.u8(Load).u8(ReadPage).u8(1).u8(1).u8(DamageSorted).blob16(std::vector<std::uint8_t>(20, 1));
    damaged.u8(ReadPage).u8(1).u8(1);
    sink.add("damaged", damaged);
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in({data, size});
    const int year = 2000 + in.u8() % 100;
    const int month = 1 + in.u8() % 12;
    Harness harness(year, month);
    if (const auto zone = TimeZonePacket::decode(in.bytes(TimeZonePacket::kSize))) {
        TimeManager rules;
        rules.setRules(*zone);
        harness.manager.setTimeRules(rules);
    }
    while (!in.empty())
        runStep(harness, in);
    return 0;
}
