#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Alarm input types as the recorder stores them.
enum class AlarmInputType : std::uint8_t { NormalOpen = 0, NormalClose = 1, Disable = 2 };

// Alarm page buffer (64 bytes): [n] relay output, [16+n] input type, 16-bit
// at 32+2n duration (its low byte goes to the recorder).
class AlarmPageData : public PageBuffer<64> {
public:
    static constexpr std::size_t kCameras = 16;
    static constexpr std::uint32_t kApplyCode = 21;
    static const PageLayout& layout();

    std::uint8_t relay(std::size_t camera) const { return camera < kCameras ? u8(camera) : 0; }
    void setRelay(std::size_t camera, std::uint8_t value)
    {
        if (camera < kCameras)
            setU8(camera, value);
    }
    std::uint8_t inputType(std::size_t camera) const { return camera < kCameras ? u8(16 + camera) : 0; }
    void setInputType(std::size_t camera, std::uint8_t value)
    {
        if (camera < kCameras)
            setU8(16 + camera, value);
    }
    std::uint16_t duration(std::size_t camera) const { return camera < kCameras ? u16(32 + 2 * camera) : 0; }
    void setDuration(std::size_t camera, std::uint16_t seconds)
    {
        if (camera < kCameras)
            setU16(32 + 2 * camera, seconds);
    }
};

} // namespace vordel::remotesetup
