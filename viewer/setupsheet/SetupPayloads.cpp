/*
 * Builds the 32-byte request payloads of the setup sheet as eight 32-bit words. Also holds the
 * starting stream preset table and the frame-rate choices for each video standard.
 */
#include "viewer/setupsheet/SetupPayloads.h"

#include "common/ByteWriter.h"

#include <algorithm>

namespace viewer {
namespace {

SetupPayload eightWords(const std::array<std::uint32_t, 8>& words)
{
    // Word i lands at byte offset i*4, in the byte order ByteWriter::u32 uses, and is then copied
    // into the fixed-size payload.
    vordel::ByteWriter out(32);
    for (std::size_t i = 0; i < words.size(); ++i)
        out.u32(i * 4, words[i]);
    SetupPayload payload{};
    std::copy(out.buffer().begin(), out.buffer().end(), payload.begin());
    return payload;
}

} // namespace

std::array<StreamPreset, kStreamTypeCount> defaultStreamPresets()
{
    return {{
        {0, 14, 0, 1},  // custom: quality and frame rate replaced by the recorder's
        {0, 14, 0, 0},  // "128K"
        {0, 14, 1, 1},  // "256K"
        {0, 14, 3, 1},  // "512K"
    }};
}

std::array<int, kFrameRateCount> frameRatesFor(std::uint8_t videoStandard)
{
    // Standard 0 tops out at 30 and any other value at 25. Index 2, for example, means 10 or 8.
    if (videoStandard == 0)
        return {3, 5, 10, 15, 30};
    return {3, 5, 8, 12, 25};
}

SetupPayload streamWritePayload(std::uint32_t quality, std::uint32_t frameRate, const StreamPreset& row,
                                std::uint32_t type)
{
    return eightWords({quality, row.valueA, frameRate, row.valueB, 0, type, 0, 0});
}

SetupPayload twoWayAudioReadPayload()
{
    return eightWords({1, 0, 0, 0, 0, 0, 0, 0});
}

SetupPayload twoWayAudioWritePayload(bool microphone, bool sound, std::uint32_t channel)
{
    return eightWords({1, 1, microphone ? 1u : 0u, sound ? 1u : 0u, channel, 0, 0, 0});
}

} // namespace viewer
