/*
 * Builds the camera-title payload in a zeroed buffer. Camera i gets a record at offset i*32 with
 * its index at that offset and its title from offset+4; camera 2, for example, gets offset 64 and
 * its title at 68.
 */
#include "dvrsim/video/CameraTitles.h"

#include "common/ByteWriter.h"

namespace dvrsim {

std::vector<std::uint8_t> encodeCameraTitles(const VideoOptions& options)
{
    const std::uint32_t count = options.channelCount();
    vordel::ByteWriter writer(count * kCameraTitleRecordSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = i * kCameraTitleRecordSize;
        writer.u32(at, i);
        writer.text(at + 4, options.title(i), kCameraTitleWidth);
    }
    return writer.take();
}

} // namespace dvrsim
