/*
 * Decodes the fixed 84-byte status prefix of a video frame into named fields, and maps the mode
 * byte to its status text. decode yields a block whose per-channel words anyChannelFlagged scans.
 */
#include "viewer/session/FrameStatusBlock.h"

#include "common/ByteReader.h"

#include <algorithm>

namespace viewer {

const char* recorderModeText(std::uint8_t mode)
{
    // Values 11-14 and every value above 15 fall through to NONE MODE.
    switch (mode) {
    case 0: return "LIVE MODE";
    case 1: return "PLAY MODE";
    case 2: return "MENU MODE";
    case 3: return "SEQUENCE MODE";
    case 4: return "PIP MODE";
    case 5: return "ZOOM MODE";
    case 6: return "FREEZE MODE";
    case 7: return "SEARCH MODE";
    case 8: return "PTZ MODE";
    case 9: return "RECORD MODE";
    case 10: return "LOGIN MODE";
    case 15: return "DID MODE";
    default: return "NONE MODE";
    }
}

std::optional<FrameStatusBlock> FrameStatusBlock::decode(std::span<const std::uint8_t> frame)
{
    // A short frame is rejected before any read, so every offset read below, up to byte 83, lies
    // inside the 84-byte view given to the reader.
    if (frame.size() < kSize)
        return std::nullopt;
    vordel::ByteReader reader(frame.first(kSize));
    FrameStatusBlock block;
    block.clock = *vordel::DvrTime::decode(frame.first(8));
    block.mode = reader.u8(8);
    block.division[0] = reader.u8(9);
    block.division[1] = reader.u8(10);
    block.pip[0] = reader.u8(10);
    block.pip[1] = reader.u8(11);
    block.playbackStatus = reader.u8(11);
    block.keyLock = reader.u8(12);
    for (std::size_t i = 0; i < kMaxChannels; ++i)
        block.channelStatus[i] = reader.u32(20 + 4 * i);
    return block;
}

bool FrameStatusBlock::anyChannelFlagged(std::uint32_t channelCount) const
{
    // A count above 16 is capped to the stored words, and a count of 0 gives false.
    const std::size_t count = std::min<std::size_t>(channelCount, kMaxChannels);
    return std::any_of(channelStatus.begin(), channelStatus.begin() + static_cast<std::ptrdiff_t>(count),
                       [](std::uint32_t word) { return (word & kAnyChannelMask) != 0; });
}

} // namespace viewer
