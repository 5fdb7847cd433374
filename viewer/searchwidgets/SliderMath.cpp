/*
 * Converts between slider positions and thumb-centre pixels on a track that is the control width
 * less one thumb width, so the thumb never leaves the picture.
 */
#include "viewer/searchwidgets/SliderMath.h"

namespace viewer::slider {

int posToPixel(const Geometry& g, int pos)
{
    const int half = g.thumbWidth / 2;
    if (g.max == g.min) {
        return half;
    }
    // Width 200, thumb 20, range 0-100 and pos 50 give 180 * 50 / 100 = 90, plus 10, so pixel 100.
    // pixelToPos(100) returns 50.
    const double offset = static_cast<double>(g.width - g.thumbWidth) * (pos - g.min) / (g.max - g.min);
    return static_cast<int>(offset) + half;
}

int pixelToPos(const Geometry& g, int x)
{
    const int track = g.width - g.thumbWidth;
    if (g.max == g.min || track == 0) {
        return g.min;
    }
    const double value = g.min + static_cast<double>(x - g.thumbWidth / 2) / track * (g.max - g.min);
    return static_cast<int>(value);
}

} // namespace viewer::slider
