#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vordel {

// The recorder's 8-byte date and time: day, month, u16 year, reserved,
// second, minute, hour. It is recorder time; display conversion is the
// TimeManager's job.
struct DvrTime {
    static constexpr std::size_t kSize = 8;

    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t reserved = 0;
    std::uint8_t second = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;

    // Decodes 8 bytes; nullopt when fewer than 8 are given.
    static std::optional<DvrTime> decode(std::span<const std::uint8_t> bytes);
    // Encodes into exactly 8 bytes (the reserved byte as stored).
    std::array<std::uint8_t, kSize> encode() const;
    void encodeTo(std::uint8_t* out) const;

    friend bool operator==(const DvrTime&, const DvrTime&) = default;
};

} // namespace vordel
