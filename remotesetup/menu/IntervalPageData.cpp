/*
 * Describes where the six-byte interval page sits in SystemSetup, for loadPage and storePage to
 * use.
 */
#include "remotesetup/menu/IntervalPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace sys = layout::systemSetup;

// Each run copies once (count 1, strides 0): four one-byte intervals from offset 18 land at page
// bytes 0..3, and the time-out pair at 30 lands at page byte 4.
constexpr FieldCopy kFields[] = {
    {sys::kSequenceInterval, 0, 0, 0, 4, 1},  // sequence, PIP, spot, event update time
    {sys::kMenuTimeout, 0, 4, 0, 2, 1},
};
// Patch mode, so a store rewrites only these six bytes of SystemSetup.
constexpr PageLayout kLayout{SECTION_SYSTEM, menuSectionSize(SECTION_SYSTEM), IntervalPageData::kSize,
                             WriteMode::Patch, kFields};

} // namespace

const PageLayout& IntervalPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
