#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vordel::capture {

// H.264 NAL unit types the clip recorder looks for.
inline constexpr int kNalSequenceParameterSet = 7;
inline constexpr int kNalPictureParameterSet = 8;

// The NAL units of an Annex B access unit (start codes 00 00 01 or
// 00 00 00 01), without their start codes and trailing zero bytes.
std::vector<std::span<const std::uint8_t>> nalUnits(std::span<const std::uint8_t> accessUnit);

// Type of a NAL unit (its first byte's low five bits); -1 for an empty one.
inline int nalType(std::span<const std::uint8_t> nal)
{
    return nal.empty() ? -1 : nal[0] & 0x1F;
}

// The sequence and picture parameter sets of an access unit, each after a
// 4-byte start code (the decoder configuration an MP4 track needs); empty
// when the unit lacks either.
std::vector<std::uint8_t> parameterSets(std::span<const std::uint8_t> accessUnit);

struct PictureDimensions {
    int width = 0;
    int height = 0;
};

// The picture size the access unit's sequence parameter set announces (after
// cropping), read by FFmpeg's H.264 parser; nullopt when it has none.
std::optional<PictureDimensions> pictureDimensions(std::span<const std::uint8_t> accessUnit);

} // namespace vordel::capture
