#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <cstdint>

// The viewer's skin pack: rectangles and pictures by resource number.
// Returned bitmaps are new objects the caller owns (DeleteBitmap).

// Opens the pack file named `file` (UTF-16), found beside the viewer library.
// 0: success; otherwise an error code for the operator. Several controls of
// one process share the pack: each success takes a reference, the newest file
// serves every lookup, and the pack closes with the last BLDAPI_UnInitialize.
std::uint32_t BLDAPI_Initialize(const char16_t* file, std::uint32_t flags);
// Gives back one reference; without one it does nothing.
void BLDAPI_UnInitialize();
// Leaves `out` untouched for a number the pack does not hold.
void BLDAPI_GetResourceRect(std::uint32_t id, platform::Rect* out);
HBITMAP BLDAPI_GetResourceBitmapHandle(std::uint32_t id);
// Normal, hover, pressed, disabled; null for a missing picture.
void BLDAPI_GetBtnResourceBitmapHandle(std::uint32_t id, HBITMAP* normal, HBITMAP* hover, HBITMAP* pressed,
                                       HBITMAP* disabled);
std::uint32_t BLDAPI_GetCompanyProductID();
