/*
 * Maps the camera page onto the channel-setup section, which the alarm and event popup pages also
 * use. Each camera's live-display and recording fields go to buffer bases 0 and 16, one byte
 * apiece.
 */
#include "remotesetup/menu/CameraPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace ch = layout::channel;

constexpr FieldCopy kFields[] = {
    {ch::kLiveDisplay, ch::kEntrySize, 0, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
    {ch::kRecording, ch::kEntrySize, 16, 1, 1, ch::kEntries, FieldRepeat::PerCamera},
};
constexpr PageLayout kLayout{SECTION_CHANNEL_SETUP, menuSectionSize(SECTION_CHANNEL_SETUP),
                             CameraPageData::kSize, WriteMode::Patch, kFields};

} // namespace

const PageLayout& CameraPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
