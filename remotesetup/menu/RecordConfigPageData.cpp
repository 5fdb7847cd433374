/*
 * Maps bytes 1..4 of each of the four 12-byte RecordConfigTable entries onto the same offsets of
 * the 48-byte page.
 */
#include "remotesetup/menu/RecordConfigPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace rc = layout::recordConfig;

constexpr FieldCopy kFields[] = {
    {rc::kLoadedFirst, rc::kEntrySize, rc::kLoadedFirst, rc::kEntrySize, rc::kLoadedCount, rc::kEntries},
};
// Image mode means a store rebuilds the section with every byte outside those runs set to 0.
constexpr PageLayout kLayout{SECTION_RECORD_CONFIG, menuSectionSize(SECTION_RECORD_CONFIG),
                             RecordConfigPageData::kSize, WriteMode::Image, kFields};

} // namespace

const PageLayout& RecordConfigPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
