/*
 * Converts a platform bitmap into an opaque RGB32 QImage pixel by pixel through Bitmap::pixel, and
 * returns a null image when either dimension is not positive or the pixel store cannot hold stride
 * times height bytes.
 */
#include "viewer/searchwidgets/BitmapImage.h"

#include <cstddef>

namespace viewer {

QImage toQImage(const platform::Bitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return {};
    }
    // A bitmap whose pixel store is shorter than its size claims is not copied.
    const int bytesPerPixel = bitmap.format == platform::Bitmap::Format::Bgr24 ? 3 : 1;
    // For example, a 10-pixel-wide Bgr24 bitmap needs a stride of at least 30.
    if (bitmap.stride < bitmap.width * bytesPerPixel
        || bitmap.pixels.size() < static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(bitmap.height)) {
        return {};
    }
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            // The top byte is forced to 255, so every pixel is opaque.
            line[x] = 0xff000000u | bitmap.pixel(x, y);
        }
    }
    return image;
}

} // namespace viewer
