#pragma once

// Qt-free geometry of the horizontal bitmap slider (all margins 0).
namespace viewer::slider {

struct Geometry {
    int width = 0;       // control (channel picture) width
    int thumbWidth = 0;  // thumb picture width
    int min = 0;
    int max = 100;
};

// Pixel of the thumb's centre for pos:
// trunc((width - thumbWidth) * (pos - min) / (max - min)) + thumbWidth / 2.
// An empty range (max == min) puts the thumb at the left end.
int posToPixel(const Geometry& g, int pos);

// Position for the thumb's centre at x:
// trunc(min + (x - thumbWidth / 2) / (width - thumbWidth) * (max - min)), unclamped.
// Gives min when the range or the free track (width - thumbWidth) is empty.
int pixelToPos(const Geometry& g, int x);

} // namespace viewer::slider
