#pragma once

#include "viewer/media/VideoDisplay.h"

namespace viewer {

// VideoDisplay on DisplayLib (DPMGAPI_*). The display itself is created and
// destroyed by the view (DPMGAPI_CreateDisplay / DPMGAPI_DestroyDisplay).
class DpmgApiDisplay final : public VideoDisplay {
public:
    void setDivision(std::uint32_t a, std::uint32_t b) override;
    void setDivisionPip(std::uint32_t a, std::uint32_t b) override;
    void setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) override;
    void setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                 std::uint32_t minute, std::uint32_t second) override;
    void displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) override;
    void setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title) override;
    void clear() override;
};

} // namespace viewer
