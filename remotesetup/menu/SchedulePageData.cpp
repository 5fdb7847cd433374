/*
 * Maps the 168 hourly mode cells of each of the 16 ScheduleTable entries onto the same offsets of
 * the page image.
 */
#include "remotesetup/menu/SchedulePageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace sc = layout::schedule;

constexpr FieldCopy kFields[] = {
    {sc::kFirstCell, sc::kEntrySize, sc::kFirstCell, sc::kEntrySize, sc::kCells, sc::kEntries},
};
// Image mode sends byte 0 and bytes 169..195 of each entry back as 0.
constexpr PageLayout kLayout{SECTION_SCHEDULE, menuSectionSize(SECTION_SCHEDULE), SchedulePageData::kSize,
                             WriteMode::Image, kFields};

} // namespace

const PageLayout& SchedulePageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
