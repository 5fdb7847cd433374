#pragma once

#include "platform/Bitmap.h"

#include <QImage>

namespace viewer {

// Copies a skin or video picture into an opaque RGB32 image; null for an empty bitmap.
QImage toQImage(const platform::Bitmap& bitmap);

} // namespace viewer
