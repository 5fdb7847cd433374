#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QRect>

namespace viewer {

// A 24-bit back buffer of `width` x `height` (rows rounded up to 4 bytes)
// with `background` copied in; black where there is no background.
platform::Bitmap makeBackBuffer(const platform::Bitmap* background, int width, int height);

// Copies `rect` of a skinned window's 24-bit back buffer into its screen
// image (RGB32 of the same size), clipped to the buffer; returns the copied
// area, which the window repaints.
QRect copyBackBufferToScreen(const platform::Bitmap& backBuffer, QImage& screen, const platform::Rect& rect);

} // namespace viewer
