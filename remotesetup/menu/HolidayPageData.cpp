/*
 * Converts between the holiday table image and a list of dates. holidays reads entries up to the
 * first empty one, and setHolidays rewrites the whole table.
 */
#include "remotesetup/menu/HolidayPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

namespace ho = layout::holiday;

// Copies four bytes per entry starting at the year: the 16-bit year, then the month and the day.
constexpr FieldCopy kFields[] = {
    {ho::kYear, ho::kEntrySize, ho::kYear, ho::kEntrySize, 4, ho::kEntries},  // year, month, day
};
constexpr PageLayout kLayout{SECTION_HOLIDAY, menuSectionSize(SECTION_HOLIDAY), HolidayPageData::kSize,
                             WriteMode::Image, kFields};

} // namespace

const PageLayout& HolidayPageData::layout()
{
    return kLayout;
}

std::vector<HolidayDate> HolidayPageData::holidays() const
{
    std::vector<HolidayDate> list;
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::size_t entry = ho::kEntrySize * i;
        const HolidayDate date{u16(entry + ho::kYear), u8(entry + ho::kMonth), u8(entry + ho::kDay)};
        // Stops instead of skipping, so dates that follow an entry with a zero field never reach
        // the list.
        if (date.year == 0 || date.month == 0 || date.day == 0)
            break;
        list.push_back(date);
    }
    return list;
}

void HolidayPageData::setHolidays(std::span<const HolidayDate> list)
{
    // Zeroing first leaves every entry past the new list empty, so holidays then returns exactly
    // the stored dates, unless one of them has a zero field.
    clear();
    // A list longer than 100 is cut to its first 100 dates.
    const std::size_t count = std::min(list.size(), kEntries);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ho::kEntrySize * i;
        setU16(entry + ho::kYear, list[i].year);
        setU8(entry + ho::kMonth, list[i].month);
        setU8(entry + ho::kDay, list[i].day);
    }
}

} // namespace vordel::remotesetup
