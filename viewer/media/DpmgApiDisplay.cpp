/*
 * Forwards each VideoDisplay call to the matching DisplayLib DPMGAPI_* function with the stored
 * display handle. open() creates the handle and sets its OSD mode before storing it, so isOpen()
 * turns true only once the display is fully set up. close() takes the handle out atomically before
 * closing it.
 */
#include "viewer/media/DpmgApiDisplay.h"

namespace viewer {

// Closing here keeps the display handle from outliving the object.
DpmgApiDisplay::~DpmgApiDisplay()
{
    close();
}

bool DpmgApiDisplay::open(platform::Window* parent, const platform::Rect& area, std::uint32_t variant,
                          std::uint32_t osdMode)
{
    // A second open is refused so the handle already held is neither lost nor replaced.
    if (isOpen())
        return false;
    DPMG_DISPLAY display = DPMGAPI_OpenDisplay(parent, &area, variant);
    if (!display)
        return false;
    DPMGAPI_SetDrawOSD(display, osdMode);
    m_display = display;
    return true;
}

void DpmgApiDisplay::close()
{
    // The member is nulled before the close call, so a later close, including the one in the
    // destructor, passes null instead of the handle just closed.
    DPMGAPI_CloseDisplay(m_display.exchange(nullptr));
}

void DpmgApiDisplay::setDivision(std::uint32_t a, std::uint32_t b)
{
    DPMGAPI_SetDivision(m_display.load(), a, b);
}

void DpmgApiDisplay::setDivisionPip(std::uint32_t a, std::uint32_t b)
{
    DPMGAPI_SetDivisionPIP(m_display.load(), a, b);
}

void DpmgApiDisplay::setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    DPMGAPI_SetMargin(m_display.load(), a, b, c, d);
}

void DpmgApiDisplay::setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                             std::uint32_t minute, std::uint32_t second)
{
    DPMGAPI_SetTime(m_display.load(), year, month, day, hour, minute, second);
}

void DpmgApiDisplay::displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    DPMGAPI_DisplayVideoData(m_display.load(), width, height, pixels);
}

void DpmgApiDisplay::setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title)
{
    DPMGAPI_SetCameraTitle(m_display.load(), channel, title.data());
}

void DpmgApiDisplay::clear()
{
    DPMGAPI_DisplayClear(m_display.load());
}

} // namespace viewer
