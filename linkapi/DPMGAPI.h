#pragma once

#include "platform/Geometry.h"
#include "platform/Window.h"

#include <cstdint>

// The video display surface: one per process, a child of the view window.
// Every call may come from the display worker; the library hands the work to
// the GUI thread and never paints from the caller's thread.
int DPMGAPI_CreateDisplay(platform::Window* parent, const platform::Rect* area, std::uint32_t variant);
int DPMGAPI_SetDrawOSD(std::uint32_t mode);
// 24-bit pixels (blue, green, red), rows top-down, width * 3 bytes per row.
int DPMGAPI_DisplayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);
int DPMGAPI_SetDivision(std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetDivisionPIP(std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
int DPMGAPI_SetTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                    std::uint32_t minute, std::uint32_t second);
// `title`: 28 bytes of text in the multibyte code page, not always terminated.
int DPMGAPI_SetCameraTitle(std::uint32_t channel, const std::uint8_t* title);
int DPMGAPI_DisplayClear();
int DPMGAPI_DestroyDisplay();
