#pragma once

#include "platform/Bitmap.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace vordel::artwork {

// Reduces a true-colour picture to an 8-bit palette picture (median cut, no
// dithering: flat UI art keeps clean edges). Colours listed in `exact` (RGB,
// 0xRRGGBB) keep their own palette entry so key colours stay exact; no other
// entry equals one of them.
platform::Bitmap quantize(const QImage& image, const std::vector<std::uint32_t>& exact = {});

// The palette picture back as a QImage (for the contact sheet).
QImage toQImage(const platform::Bitmap& bitmap);

} // namespace vordel::artwork
