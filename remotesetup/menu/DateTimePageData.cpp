/*
 * Maps the date/time page onto the date/time section as one block of kPageCount bytes starting at
 * kPageFirst, kept at the same offsets in the buffer and written with WriteMode::Patch.
 */
#include "remotesetup/menu/DateTimePageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace dt = layout::dateTime;

constexpr FieldCopy kFields[] = {
    {dt::kPageFirst, 0, dt::kPageFirst, 0, dt::kPageCount, 1},
};
constexpr PageLayout kLayout{SECTION_DATE_TIME, menuSectionSize(SECTION_DATE_TIME), DateTimePageData::kSize,
                             WriteMode::Patch, kFields};

} // namespace

const PageLayout& DateTimePageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
