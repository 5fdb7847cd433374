/*
 * Describes how the alarm page buffer maps onto the channel-setup section. Relay, input type and
 * duration are copied per camera from each channel entry to buffer bases 0, 16 and 32; the
 * duration uses a step of 2 and is one byte wide.
 */
#include "remotesetup/menu/AlarmPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace ch = layout::channel;

constexpr FieldCopy kFields[] = {
    {ch::kAlarmRelay, ch::kEntrySize, 0, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kAlarmInputType, ch::kEntrySize, 16, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kAlarmDuration, ch::kEntrySize, 32, 2, 1, ch::kEntries, FieldRepeat::PerCamera},
};
constexpr PageLayout kLayout{SECTION_CHANNEL_SETUP, menuSectionSize(SECTION_CHANNEL_SETUP),
                             AlarmPageData::kSize, WriteMode::Patch, kFields};

} // namespace

const PageLayout& AlarmPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
