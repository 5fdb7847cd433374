/*
 * Maps the buzzer page onto the system section: four consecutive bytes starting at kBuzzerKey
 * become buffer bytes 0..3, in BuzzerEvent order.
 */
#include "remotesetup/menu/BuzzerPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

constexpr FieldCopy kFields[] = {
    {layout::systemSetup::kBuzzerKey, 0, 0, 0, 4, 1},
};
constexpr PageLayout kLayout{SECTION_SYSTEM, menuSectionSize(SECTION_SYSTEM), BuzzerPageData::kSize,
                             WriteMode::Patch, kFields};

} // namespace

const PageLayout& BuzzerPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
