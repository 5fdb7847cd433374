/*
 * Exposes four per-camera arrays in a copy of the channel-setup data: three one-byte flags and a
 * 16-bit dwell time.
 */
#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Event popup page buffer (80 bytes): [n] popup, [16+n] on alarm, [32+n] on
// motion, 16-bit at 48+2n dwell time (its low byte goes to the recorder).
class EventPopupPageData : public PageBuffer<80> {
public:
    // Every accessor checks the camera against this limit: camera 16 or more reads as 0 and is not
    // written.
    static constexpr std::size_t kCameras = 16;
    static constexpr std::uint32_t kApplyCode = 2;
    static const PageLayout& layout();

    std::uint8_t popup(std::size_t camera) const { return flag(0, camera); }
    void setPopup(std::size_t camera, std::uint8_t value) { setFlag(0, camera, value); }
    std::uint8_t alarm(std::size_t camera) const { return flag(16, camera); }
    void setAlarm(std::size_t camera, std::uint8_t value) { setFlag(16, camera, value); }
    std::uint8_t motion(std::size_t camera) const { return flag(32, camera); }
    void setMotion(std::size_t camera, std::uint8_t value) { setFlag(32, camera, value); }
    // Camera n's dwell time sits at 48+2n, so camera 15's dwell ends at byte 79, the last byte of
    // the buffer.
    std::uint16_t dwell(std::size_t camera) const { return camera < kCameras ? u16(48 + 2 * camera) : 0; }
    void setDwell(std::size_t camera, std::uint16_t seconds)
    {
        if (camera < kCameras)
            setU16(48 + 2 * camera, seconds);
    }

private:
    // Shared by the three flag arrays, each 16 bytes wide, where a base of 0, 16 or 32 picks the
    // array. For example, the alarm flag of camera 3 is byte 19.
    std::uint8_t flag(std::size_t base, std::size_t camera) const { return camera < kCameras ? u8(base + camera) : 0; }
    void setFlag(std::size_t base, std::size_t camera, std::uint8_t value)
    {
        if (camera < kCameras)
            setU8(base + camera, value);
    }
};

} // namespace vordel::remotesetup
