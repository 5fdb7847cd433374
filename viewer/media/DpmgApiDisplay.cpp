#include "viewer/media/DpmgApiDisplay.h"

#include "linkapi/DPMGAPI.h"

namespace viewer {

void DpmgApiDisplay::setDivision(std::uint32_t a, std::uint32_t b)
{
    DPMGAPI_SetDivision(a, b);
}

void DpmgApiDisplay::setDivisionPip(std::uint32_t a, std::uint32_t b)
{
    DPMGAPI_SetDivisionPIP(a, b);
}

void DpmgApiDisplay::setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    DPMGAPI_SetMargin(a, b, c, d);
}

void DpmgApiDisplay::setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                             std::uint32_t minute, std::uint32_t second)
{
    DPMGAPI_SetTime(year, month, day, hour, minute, second);
}

void DpmgApiDisplay::displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    DPMGAPI_DisplayVideoData(width, height, pixels);
}

void DpmgApiDisplay::setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title)
{
    DPMGAPI_SetCameraTitle(channel, title.data());
}

void DpmgApiDisplay::clear()
{
    DPMGAPI_DisplayClear();
}

} // namespace viewer
