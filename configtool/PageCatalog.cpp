/*
 * Lists the configuration pages the tool knows and answers questions about them. Each PageCodec
 * entry names a page and the sections it needs in a snapshot. It also holds the sections it writes
 * with their field layouts, its decode and encode functions, and a write-through function for the
 * setup worker. writtenBytes turns those layouts into a per-byte mask of a section. findPage,
 * pageNames and selectPages resolve names against the catalog that pageCatalog builds once.
 */
#include "configtool/PageCatalog.h"

#include "configtool/ChannelPages.h"
#include "configtool/RecordPages.h"
#include "configtool/SystemPages.h"
#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/session/CWork.h"

#include <algorithm>

namespace vordel::configtool {
namespace {

using namespace remotesetup;

// The setup page's UPDATE: read the page from the worker's buffers, write it back.
template <typename Page, int (CWork::*Read)(Page&) const, int (CWork::*Write)(const Page&)>
int writeThrough(CWork& work)
{
    // A Read result other than 1 skips the write and reports 0.
    Page page;
    if ((work.*Read)(page) != 1)
        return 0;
    return (work.*Write)(page);
}

std::vector<PageCodec> buildCatalog()
{
    // This order is kept in every name listing, decoded document and selection. record_config
    // needs two sections and lists SECTION_RECORD_OVERWRITE without a layout, so that section
    // counts as wholly written. serial lists no written sections and no write function.
    return {
        {"camera", {SECTION_CHANNEL_SETUP}, {{SECTION_CHANNEL_SETUP, &CameraPageData::layout}}, 1,
         channelPages::decodeCamera, channelPages::encodeCamera,
         writeThrough<CameraPageData, &CWork::readCamera, &CWork::writeCamera>},
        {"alarm", {SECTION_CHANNEL_SETUP}, {{SECTION_CHANNEL_SETUP, &AlarmPageData::layout}}, 1,
         channelPages::decodeAlarm, channelPages::encodeAlarm,
         writeThrough<AlarmPageData, &CWork::readAlarm, &CWork::writeAlarm>},
        {"event_popup", {SECTION_CHANNEL_SETUP}, {{SECTION_CHANNEL_SETUP, &EventPopupPageData::layout}}, 1,
         channelPages::decodeEventPopup, channelPages::encodeEventPopup,
         writeThrough<EventPopupPageData, &CWork::readEventPopup, &CWork::writeEventPopup>},
        {"buzzer", {SECTION_SYSTEM}, {{SECTION_SYSTEM, &BuzzerPageData::layout}}, 1, systemPages::decodeBuzzer,
         systemPages::encodeBuzzer, writeThrough<BuzzerPageData, &CWork::readBuzzer, &CWork::writeBuzzer>},
        {"interval", {SECTION_SYSTEM}, {{SECTION_SYSTEM, &IntervalPageData::layout}}, 1,
         systemPages::decodeInterval, systemPages::encodeInterval,
         writeThrough<IntervalPageData, &CWork::readInterval, &CWork::writeInterval>},
        {"date_time", {SECTION_DATE_TIME}, {{SECTION_DATE_TIME, &DateTimePageData::layout}}, 1,
         systemPages::decodeDateTime, systemPages::encodeDateTime,
         writeThrough<DateTimePageData, &CWork::readDateTime, &CWork::writeDateTime>},
        {"password", {SECTION_USER}, {{SECTION_USER, &PasswordPageData::layout}}, 1, systemPages::decodePassword,
         systemPages::encodePassword, writeThrough<PasswordPageData, &CWork::readPassword, &CWork::writePassword>},
        {"record_config", {SECTION_RECORD_OVERWRITE, SECTION_RECORD_CONFIG},
         {{SECTION_RECORD_OVERWRITE}, {SECTION_RECORD_CONFIG, &RecordConfigPageData::layout}}, 2,
         recordPages::decodeRecordConfig, recordPages::encodeRecordConfig,
         writeThrough<RecordConfigPageData, &CWork::readRecordConfig, &CWork::writeRecordConfig>},
        {"schedule", {SECTION_SCHEDULE}, {{SECTION_SCHEDULE, &SchedulePageData::layout}}, 1,
         recordPages::decodeSchedule, recordPages::encodeSchedule,
         writeThrough<SchedulePageData, &CWork::readSchedule, &CWork::writeSchedule>},
        {"holiday", {SECTION_HOLIDAY}, {{SECTION_HOLIDAY, &HolidayPageData::layout}}, 1,
         recordPages::decodeHoliday, recordPages::encodeHoliday,
         writeThrough<HolidayPageData, &CWork::readHoliday, &CWork::writeHoliday>},
        {"audio", {SECTION_AUDIO}, {{SECTION_AUDIO, &AudioPageData::layout}}, 1, systemPages::decodeAudio,
         systemPages::encodeAudio, writeThrough<AudioPageData, &CWork::readAudio, &CWork::writeAudio>},
        {"serial", {SECTION_SERIAL}, {}, 0, systemPages::decodeSerial, systemPages::encodeSerial, nullptr},
    };
}

} // namespace

bool PageCodec::availableIn(const MenuSnapshot& snapshot) const
{
    // One absent section is enough to make the page unavailable.
    return std::all_of(sections.begin(), sections.end(), [&](std::uint32_t s) { return snapshot.has(s); });
}

std::vector<bool> PageCodec::writtenBytes(std::uint32_t section, std::size_t size, std::uint32_t cameras) const
{
    // One flag per byte of a section `size` bytes long; true marks a byte this page writes.
    std::vector<bool> mask(size, false);
    for (const WrittenSection& part : written) {
        if (part.section != section)
            continue;
        // A part with no layout, or with a layout written as an image, marks the whole section.
        if (!part.layout || part.layout().writeMode == WriteMode::Image) {
            std::fill(mask.begin(), mask.end(), true);
            continue;
        }
        for (const FieldCopy& field : part.layout().fields) {
            // Load-only fields are read but not written, so their bytes stay unmarked.
            if (field.direction == FieldDirection::LoadOnly)
                continue;
            // Per-camera fields are cut to the recorder's cameras. With count 16, 8 cameras,
            // offset 10, stride 4 and width 2, bytes 10–11, 14–15 and so on up to 38–39 are
            // marked.
            const std::size_t copies =
                field.repeat == FieldRepeat::PerCamera ? std::min<std::size_t>(field.count, cameras) : field.count;
            for (std::size_t i = 0; i < copies; ++i)
                for (std::size_t b = 0; b < field.width; ++b)
                    if (const std::size_t at = field.sectionOffset + i * field.sectionStride + b; at < size)
                        mask[at] = true;
        }
    }
    return mask;
}

std::span<const PageCodec> pageCatalog()
{
    // Built on the first call; the static vector lives for the whole program, so returned spans
    // and findPage pointers stay valid.
    static const std::vector<PageCodec> catalog = buildCatalog();
    return catalog;
}

const PageCodec* findPage(std::string_view name)
{
    for (const PageCodec& page : pageCatalog())
        if (page.name == name)
            return &page;
    return nullptr;
}

std::string pageNames(bool writableOnly)
{
    std::string names;
    for (const PageCodec& page : pageCatalog())
        if (!writableOnly || page.writable())
            names += (names.empty() ? "" : ", ") + std::string(page.name);
    return names;
}

PageSelection selectPages(std::string_view list)
{
    PageSelection selection;
    // An empty list starts with every page chosen.
    std::vector<bool> chosen(pageCatalog().size(), list.empty());
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        // After the last name the rest becomes empty, so a trailing comma just ends the loop.
        // "a,,b", however, yields an empty name that findPage rejects.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        const PageCodec* page = findPage(name);
        // The first unknown or unwritable name stops the scan, returning the error with no pages.
        if (!page || !page->writable()) {
            selection.error = "unknown page \"" + std::string(name) + "\" (pages: " + pageNames(true) + ")";
            return selection;
        }
        // Index from the pointer's distance into the catalog; naming a page twice just sets the
        // same flag.
        chosen[static_cast<std::size_t>(page - pageCatalog().data())] = true;
    }
    // Results follow catalog order, not list order, and only writable pages are kept, so an empty
    // list selects every writable page.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i] && pageCatalog()[i].writable())
            selection.pages.push_back(&pageCatalog()[i]);
    return selection;
}

} // namespace vordel::configtool
