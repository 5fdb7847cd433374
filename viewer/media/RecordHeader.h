#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace viewer {

// The 36-byte header in front of every media ring record. Only four fields
// are read; every other header byte is written as 0.
struct RecordHeader {
    static constexpr std::size_t kSize = 36;
    static constexpr std::size_t kKeyFrameOffset = 12;
    static constexpr std::size_t kTimestampOffset = 16;
    static constexpr std::size_t kLengthOffset = 24;
    static constexpr std::size_t kIntervalOffset = 32;

    std::uint32_t keyFrame = 0;     // 12: 1 for a video key frame
    std::uint32_t timestampMs = 0;  // 16: video timestamp
    std::uint32_t length = 0;       // 24: data bytes after the header
    std::uint32_t intervalMs = 0;   // 32: video frame interval

    // The header's 36 bytes, little-endian, zero-filled.
    std::array<std::uint8_t, kSize> encode() const;
    // Reads the four fields from 36 bytes.
    static RecordHeader decode(std::span<const std::uint8_t, kSize> bytes);

    friend bool operator==(const RecordHeader&, const RecordHeader&) = default;
};

} // namespace viewer
