/*
 * Packs a frame's key flag, timestamp and frame rate at fixed offsets into the zero-filled 32-byte
 * stream info payload.
 */
#include "dvrsim/video/VideoFrame.h"

#include "common/ByteWriter.h"

namespace dvrsim {

std::array<std::uint8_t, kStreamInfoSize> encodeStreamInfo(const VideoFrame& frame)
{
    std::array<std::uint8_t, kStreamInfoSize> out{};
    vordel::putU32(out.data() + 4, frame.keyFrame ? 1u : 0u);
    vordel::putU32(out.data() + 16, frame.timestampMs);
    out[29] = frame.frameRate;
    return out;
}

} // namespace dvrsim
