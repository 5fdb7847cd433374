#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Schedule mode code bits: what makes the recorder record in an hour.
namespace scheduleMode {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kContinuous = 1;
inline constexpr std::uint8_t kAlarm = 2;
inline constexpr std::uint8_t kMotion = 4;
} // namespace scheduleMode

// Record schedule page buffer: the ScheduleTable image (3136 bytes, bytes
// 1..168 of each 196-byte camera entry loaded, the rest 0).
class SchedulePageData : public PageBuffer<3136> {
public:
    static constexpr std::size_t kEntries = 16;
    static constexpr std::size_t kDays = 7;   // 0 Sunday .. 6 Saturday
    static constexpr std::size_t kHours = 24;
    static constexpr std::uint32_t kApplyCode = 4;
    static const PageLayout& layout();

    std::uint8_t mode(std::size_t entry, std::size_t day, std::size_t hour) const
    {
        return inside(entry, day, hour) ? u8(cell(entry, day, hour)) : 0;
    }
    void setMode(std::size_t entry, std::size_t day, std::size_t hour, std::uint8_t code)
    {
        if (inside(entry, day, hour))
            setU8(cell(entry, day, hour), code);
    }

private:
    static constexpr bool inside(std::size_t entry, std::size_t day, std::size_t hour)
    {
        return entry < kEntries && day < kDays && hour < kHours;
    }
    static constexpr std::size_t cell(std::size_t entry, std::size_t day, std::size_t hour)
    {
        return 196 * entry + 1 + kHours * day + hour;
    }
};

} // namespace vordel::remotesetup
