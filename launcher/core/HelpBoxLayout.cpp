/*
 * Lays out a hovered button's help box and its text lines, starting from the skin's help rectangle
 * and the text. The text is split at each CR LF, and the box is grown for four lines or more. Each
 * line gets a strip of fixed height, stacked downward from an offset that depends on the line
 * count.
 */
#include "launcher/core/HelpBoxLayout.h"

namespace vordel::launcher {
namespace {

std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // A text with no CR LF is one line. A trailing CR LF gives an empty last line, and an empty
    // text still gives one empty line.
    for (std::size_t brk; (brk = text.find(u"\r\n", start)) != std::u16string_view::npos; start = brk + 2)
        lines.emplace_back(text.substr(start, brk - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

// Offset of the first strip below the box top, by line count.
int firstStripOffset(int lineCount, int boxHeight)
{
    const int breaks = lineCount - 1;
    switch (lineCount) {
    case 1: return boxHeight / 2 - 10;
    case 2: return boxHeight / 3 - 10;
    case 3: return boxHeight / 4 - 10;
    // From four lines on, the offset no longer depends on the box height: four lines start 12
    // pixels below the box top.
    default: return 15 - breaks;
    }
}

} // namespace

HelpBoxLayout layoutHelpBox(const platform::Rect& rect, std::u16string_view text)
{
    HelpBoxLayout layout;
    const std::vector<std::u16string> lines = splitLines(text);
    const int lineCount = static_cast<int>(lines.size());
    const int breaks = lineCount - 1;
    layout.box = rect;
    if (lineCount >= 4) {
        // The top moves up 8 pixels, and the bottom down 16, for each break beyond two. With five
        // lines (four breaks), the top is rect.top - 16 and the bottom rect.bottom + 32.
        layout.box.top = rect.top - 8 * breaks + 16;
        layout.box.bottom = rect.bottom + 16 * breaks - 32;
    }
    const int spacing = lineCount == 2 ? 40 : 30;
    int top = layout.box.top + firstStripOffset(lineCount, layout.box.height());
    for (const std::u16string& line : lines) {
        layout.lines.push_back({platform::Rect{rect.left + 16, top, rect.right - 5, top + kHelpLineHeight}, line});
        top += spacing;
    }
    return layout;
}

} // namespace vordel::launcher
