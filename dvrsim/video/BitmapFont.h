#pragma once

// A tiny built-in 5x7 bitmap font for the recorder's on-screen texts: every
// printable ASCII character (lower case is drawn upper case; anything else
// as '?'). Each glyph advances 6 pixels times the scale.

#include <cstdint>
#include <string_view>

#include "dvrsim/video/YuvImage.h"

namespace dvrsim {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = 6;

    // Rows of the glyph for `c`, top first, bit 4 = leftmost column.
    static const std::uint8_t* glyph(char c);
    // True when `c` has a glyph of its own (not the '?' stand-in).
    static bool hasGlyph(char c);
    // Pixel width of `text` at `scale`.
    static int textWidth(std::string_view text, int scale);
    // Draws `text` with its top-left at (x, y) in luma `ink` on a dark box
    // (one pixel of margin at scale), clipped to `clip`.
    static void draw(YuvImage& image, const PixelRect& clip, int x, int y, std::string_view text, int scale,
                     std::uint8_t ink = 235);
};

} // namespace dvrsim
