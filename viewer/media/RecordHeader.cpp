/*
 * Converts a RecordHeader to and from the 36 bytes stored in front of each ring record, writing
 * and reading only the four fields at their fixed offsets as little-endian 32-bit words.
 */
#include "viewer/media/RecordHeader.h"

namespace viewer {

namespace {

// Least significant byte first: 0x01020304 is stored as 04 03 02 01.
void putU32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
    out[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t getU32(const std::uint8_t* in)
{
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8
         | static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

} // namespace

std::array<std::uint8_t, RecordHeader::kSize> RecordHeader::encode() const
{
    // Value-initialised, so the 20 bytes outside the four fields stay 0.
    std::array<std::uint8_t, kSize> bytes{};
    putU32(bytes.data() + kKeyFrameOffset, keyFrame);
    putU32(bytes.data() + kTimestampOffset, timestampMs);
    putU32(bytes.data() + kLengthOffset, length);
    putU32(bytes.data() + kIntervalOffset, intervalMs);
    return bytes;
}

RecordHeader RecordHeader::decode(std::span<const std::uint8_t, kSize> bytes)
{
    // Bytes outside the four fields are ignored, so decode(encode(h)) equals h for any header.
    RecordHeader header;
    header.keyFrame = getU32(bytes.data() + kKeyFrameOffset);
    header.timestampMs = getU32(bytes.data() + kTimestampOffset);
    header.length = getU32(bytes.data() + kLengthOffset);
    header.intervalMs = getU32(bytes.data() + kIntervalOffset);
    return header;
}

} // namespace viewer
