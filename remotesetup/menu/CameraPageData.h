/*
 * Gives bounds-checked access to two 16-byte flag arrays of a copy of the channel-setup data, one
 * byte per camera.
 */
#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Camera page buffer (32 bytes): [n] live display, [16+n] recording of camera n.
class CameraPageData : public PageBuffer<32> {
public:
    // Cameras numbered 16 and up read as 0, the same as a stored 0, and writes to them are
    // dropped, so no accessor reaches past the 32-byte buffer.
    static constexpr std::size_t kCameras = 16;
    static constexpr std::uint32_t kApplyCode = 20;
    static const PageLayout& layout();

    std::uint8_t live(std::size_t camera) const { return camera < kCameras ? u8(camera) : 0; }
    void setLive(std::size_t camera, std::uint8_t value)
    {
        if (camera < kCameras)
            setU8(camera, value);
    }
    std::uint8_t recording(std::size_t camera) const { return camera < kCameras ? u8(16 + camera) : 0; }
    void setRecording(std::size_t camera, std::uint8_t value)
    {
        if (camera < kCameras)
            setU8(16 + camera, value);
    }
};

} // namespace vordel::remotesetup
