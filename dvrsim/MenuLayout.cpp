/*
 * Tables of menu section sizes, the mapping from apply codes to the sections they touch, and the
 * frame-rate choices.
 */
#include "dvrsim/MenuLayout.h"

namespace dvrsim::menu {

// An unknown section gives no size, so callers can reject it instead of using a length.
std::optional<std::size_t> sectionSize(std::uint32_t section)
{
    switch (section) {
    case kChannelSetup: return kMaxChannels * kChannelEntrySize;
    case kOverwrite: return 4;
    case kRecordConfig: return 4 * kRecordGroupSize;
    case kSchedule: return kMaxChannels * kScheduleEntrySize;
    case kHoliday: return kHolidayCount * kHolidayEntrySize;
    case kUsers: return kUserCount * kUserEntrySize;
    case kSerial: return 8;
    case kSystem: return 128;
    case kDateTime: return 24;
    case kAudio: return 34;
    default: return std::nullopt;
    }
}

// Codes 2, 20 and 21 all apply channel setup; listed section ids apply only themselves; any other
// code applies nothing.
std::vector<std::uint32_t> sectionsForApplyCode(std::uint32_t code)
{
    switch (code) {
    case 2:
    case 20:
    case 21: return {kChannelSetup};
    case kRecordConfig:
    case kSchedule:
    case kHoliday:
    case kUsers:
    case kSerial:
    case kSystem:
    case kDateTime:
    case kOverwrite:
    case kAudio: return {code};
    default: return {};
    }
}

std::array<std::uint8_t, 5> frameRates(bool pal)
{
    // Both lists have five entries; the pal list tops out at 25 and the other at 30.
    if (pal)
        return {3, 5, 8, 12, 25};
    return {3, 5, 10, 15, 30};
}

} // namespace dvrsim::menu
