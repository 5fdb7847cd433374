#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vordel::widgets {

// Measures the width in pixels of exactly the characters given.
using TextWidth = std::function<int(std::u16string_view)>;

// Room the list keeps beside a cell's text: 4 pixels in the first column, 12 in the others.
int cellTextMargin(int column);

// The text a cell of `cellWidth` pixels shows: the whole text when it fits
// with the margin; else the longest prefix of at most length - 2 characters
// that fits together with "..." (less 20 pixels of slack), followed by "...";
// ".." when not even one character fits that way. A prefix never ends inside
// a surrogate pair. An empty text stays empty.
std::u16string fitCellText(std::u16string_view text, int cellWidth, int margin, const TextWidth& width);

} // namespace vordel::widgets
