#pragma once

#include "platform/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace vordel::launcher {

// Where the help box of a hovered button is drawn: the box (the skin's help
// rectangle, grown for four lines or more) and one 20-pixel strip per line
// of the help text (lines end at each CR LF).
struct HelpBoxLayout {
    struct Line {
        platform::Rect strip;
        std::u16string text;
    };
    platform::Rect box;
    std::vector<Line> lines;
};

inline constexpr int kHelpLineHeight = 20;

HelpBoxLayout layoutHelpBox(const platform::Rect& rect, std::u16string_view text);

} // namespace vordel::launcher
