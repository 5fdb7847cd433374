#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <vector>

namespace vordel::launcher {

// True for the key colour that lies outside a skinned window's shape:
// red and blue 255, green at most 16.
bool isShapeKey(std::uint32_t argb);

// The shape of a skinned window: the bitmap's pixels that are not the key
// colour, as one-pixel-high runs from the top row down, left to right.
std::vector<platform::Rect> windowShapeRuns(const platform::Bitmap& bitmap);

} // namespace vordel::launcher
