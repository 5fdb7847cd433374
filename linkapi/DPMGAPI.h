#pragma once

#include "platform/Geometry.h"
#include "platform/Window.h"

#include <cstdint>

// The video display surface, a child of the view window. Every call may come
// from the display worker; the library hands the work to the GUI thread and
// never paints from the caller's thread.
//
// Each view opens a display of its own (DPMGAPI_OpenDisplay) and passes its
// handle to every call, so that several views live side by side in one
// process. The calls without a handle drive the one display made by the
// handle-less DPMGAPI_CreateDisplay, as a single view drives it.

struct DpmgDisplay;
using DPMG_DISPLAY = DpmgDisplay*;

// A new display in `area` of `parent`; null when either is missing or the
// widget cannot be made. The handle stays valid until DPMGAPI_CloseDisplay.
DPMG_DISPLAY DPMGAPI_OpenDisplay(platform::Window* parent, const platform::Rect* area, std::uint32_t variant);
// Destroys the display and its widget (before its parent goes); 0 for null.
int DPMGAPI_CloseDisplay(DPMG_DISPLAY display);
int DPMGAPI_SetDrawOSD(DPMG_DISPLAY display, std::uint32_t mode);
// 24-bit pixels (blue, green, red), rows top-down, width * 3 bytes per row.
int DPMGAPI_DisplayVideoData(DPMG_DISPLAY display, std::uint32_t width, std::uint32_t height,
                             const std::uint8_t* pixels);
int DPMGAPI_SetDivision(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetDivisionPIP(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetMargin(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
int DPMGAPI_SetTime(DPMG_DISPLAY display, std::uint32_t year, std::uint32_t month, std::uint32_t day,
                    std::uint32_t hour, std::uint32_t minute, std::uint32_t second);
// `title`: 28 bytes of text in the multibyte code page, not always terminated.
int DPMGAPI_SetCameraTitle(DPMG_DISPLAY display, std::uint32_t channel, const std::uint8_t* title);
int DPMGAPI_DisplayClear(DPMG_DISPLAY display);

// The single display: creating it again replaces it; its OSD mode is kept
// across creations.
int DPMGAPI_CreateDisplay(platform::Window* parent, const platform::Rect* area, std::uint32_t variant);
int DPMGAPI_SetDrawOSD(std::uint32_t mode);
int DPMGAPI_DisplayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);
int DPMGAPI_SetDivision(std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetDivisionPIP(std::uint32_t a, std::uint32_t b);
int DPMGAPI_SetMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
int DPMGAPI_SetTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                    std::uint32_t minute, std::uint32_t second);
int DPMGAPI_SetCameraTitle(std::uint32_t channel, const std::uint8_t* title);
int DPMGAPI_DisplayClear();
int DPMGAPI_DestroyDisplay();
