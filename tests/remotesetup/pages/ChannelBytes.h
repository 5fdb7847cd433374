#pragma once

#include "remotesetup/menu/MenuLayout.h"

#include <cstddef>

namespace vordel::remotesetup::test {

// Where `field` (layout::channel::kAlarmRelay, ...) of camera `camera`
// (0-based) lies in the channel setup section.
inline constexpr std::size_t channelByte(std::size_t camera, std::size_t field)
{
    return camera * layout::channel::kEntrySize + field;
}

} // namespace vordel::remotesetup::test
