#pragma once

#include <array>
#include <cstdint>

namespace viewer {

// The video surface as the media pipeline drives it. The default
// implementation (DpmgApiDisplay) calls DisplayLib; tests record the calls.
class VideoDisplay {
public:
    static constexpr std::size_t kTitleBytes = 28;

    virtual ~VideoDisplay() = default;

    virtual void setDivision(std::uint32_t a, std::uint32_t b) = 0;
    virtual void setDivisionPip(std::uint32_t a, std::uint32_t b) = 0;
    virtual void setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) = 0;
    virtual void setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                         std::uint32_t minute, std::uint32_t second) = 0;
    // 24-bit pixels (blue, green, red), rows top-down, width * 3 bytes per row.
    virtual void displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) = 0;
    virtual void setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title) = 0;
    virtual void clear() = 0;
};

} // namespace viewer
