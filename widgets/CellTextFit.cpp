/*
 * Shortens a cell's text to a pixel width, measuring with the caller's TextWidth and trying ever
 * shorter prefixes until one fits beside the ellipsis.
 */
#include "widgets/CellTextFit.h"

namespace vordel::widgets {
namespace {

constexpr std::u16string_view kEllipsis = u"...";
constexpr int kEllipsisSlack = 20;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

int cellTextMargin(int column)
{
    // Any column other than 0, negative ones included, gets 12.
    return column == 0 ? 4 : 12;
}

std::u16string fitCellText(std::u16string_view text, int cellWidth, int margin, const TextWidth& width)
{
    if (text.empty() || width(text) + margin <= cellWidth)
        return std::u16string(text);
    // Example: cell 100, margin 12, ellipsis 15 pixels gives room 100 - 12 - 15 + 20 = 93 for the
    // prefix.
    const int room = cellWidth - margin - width(kEllipsis) + kEllipsisSlack;
    for (std::size_t length = text.size() >= 2 ? text.size() - 2 : 0; length >= 1; --length) {
        // Ending the prefix after a high surrogate would split a pair, so that length is skipped.
        if (isHighSurrogate(text[length - 1]))
            continue;
        const std::u16string_view prefix = text.substr(0, length);
        if (width(prefix) <= room)
            return std::u16string(prefix).append(kEllipsis);
    }
    return u"..";
}

} // namespace vordel::widgets
