/*
 * Maps the event popup page onto the channel-setup section. Each camera's popup, on-alarm and
 * on-motion flags go to buffer bases 0, 16 and 32. The dwell time goes to base 48 with a step of 2
 * and is one byte wide, so only its low byte is copied.
 */
#include "remotesetup/menu/EventPopupPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace ch = layout::channel;

constexpr FieldCopy kFields[] = {
    {ch::kPopup, ch::kEntrySize, 0, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kPopupAlarm, ch::kEntrySize, 16, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kPopupMotion, ch::kEntrySize, 32, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kPopupDwell, ch::kEntrySize, 48, 2, 1, ch::kEntries, FieldRepeat::PerCamera},
};
constexpr PageLayout kLayout{SECTION_CHANNEL_SETUP, menuSectionSize(SECTION_CHANNEL_SETUP),
                             EventPopupPageData::kSize, WriteMode::Patch, kFields};

} // namespace

const PageLayout& EventPopupPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
