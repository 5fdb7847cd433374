#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

#include <span>
#include <vector>

namespace vordel::remotesetup {

// One holiday of the recorder's list.
struct HolidayDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    friend bool operator==(const HolidayDate&, const HolidayDate&) = default;
};

// Record holiday page buffer: the HolidayTable image (800 bytes, 100 entries
// of 8 bytes: year at 1, month at 3, day at 4, the rest 0).
class HolidayPageData : public PageBuffer<800> {
public:
    static constexpr std::size_t kEntries = 100;
    static constexpr std::uint32_t kApplyCode = 5;
    static const PageLayout& layout();

    // The list: entries from 0 up to the first whose year, month or day is 0.
    std::vector<HolidayDate> holidays() const;
    // Zeroes the table and fills entries 0..n-1 in list order (at most 100).
    void setHolidays(std::span<const HolidayDate> list);
};

} // namespace vordel::remotesetup
