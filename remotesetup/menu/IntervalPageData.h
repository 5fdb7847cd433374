#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Interval page buffer (6 bytes): [0] sequence, [1] PIP, [2] spot monitor
// (seconds), [3] event update time (units of 10 s), 16-bit at 4 menu time-out (seconds).
class IntervalPageData : public PageBuffer<6> {
public:
    static constexpr std::uint32_t kApplyCode = 15;
    static const PageLayout& layout();

    std::uint8_t sequence() const { return u8(0); }
    void setSequence(std::uint8_t seconds) { setU8(0, seconds); }
    std::uint8_t pip() const { return u8(1); }
    void setPip(std::uint8_t seconds) { setU8(1, seconds); }
    std::uint8_t spot() const { return u8(2); }
    void setSpot(std::uint8_t seconds) { setU8(2, seconds); }
    std::uint8_t eventUpdateUnits() const { return u8(3); }
    void setEventUpdateUnits(std::uint8_t units) { setU8(3, units); }
    std::uint16_t menuTimeout() const { return u16(4); }
    void setMenuTimeout(std::uint16_t seconds) { setU16(4, seconds); }
};

} // namespace vordel::remotesetup
