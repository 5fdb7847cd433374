/*
 * Reads and writes the bias, the zone index and the daylight flag at their fixed offsets in a copy
 * of the date/time section.
 */
#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Date/time page buffer (24 bytes): the DateTimeSetup image, bytes 1..18.
class DateTimePageData : public PageBuffer<24> {
public:
    static constexpr std::uint32_t kApplyCode = 17;
    static const PageLayout& layout();

    // Kept signed through the casts: -300 is stored as 0xFFFFFED4 and reads back as -300.
    std::int32_t biasMinutes() const { return static_cast<std::int32_t>(u32(1)); }
    void setBiasMinutes(std::int32_t minutes) { setU32(1, static_cast<std::uint32_t>(minutes)); }
    // The index is not checked here; TimeZoneTable::row turns an index past its table into
    // nullptr.
    std::uint8_t zoneIndex() const { return u8(5); }
    void setZoneIndex(std::uint8_t index) { setU8(5, index); }
    std::uint8_t daylightSaving() const { return u8(6); }
    void setDaylightSaving(std::uint8_t on) { setU8(6, on); }
};

} // namespace vordel::remotesetup
