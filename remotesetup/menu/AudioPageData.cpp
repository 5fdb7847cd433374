/*
 * Maps the audio page onto the audio section as one block: kPageCount bytes starting at
 * kPageFirst, kept at the same offsets in the buffer as in the section.
 */
#include "remotesetup/menu/AudioPageData.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::remotesetup {
namespace {

namespace au = layout::audio;

constexpr FieldCopy kFields[] = {
    {au::kPageFirst, 0, au::kPageFirst, 0, au::kPageCount, 1},
};
constexpr PageLayout kLayout{SECTION_AUDIO, menuSectionSize(SECTION_AUDIO), AudioPageData::kSize,
                             WriteMode::Patch, kFields};

} // namespace

const PageLayout& AudioPageData::layout()
{
    return kLayout;
}

} // namespace vordel::remotesetup
