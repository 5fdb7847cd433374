/*
 * Turns layout names into grid shapes and cuts a screen area into cells. parseLayout and
 * layoutName convert between the text form and LayoutKind, gridFor picks the column and row
 * counts, cellRect gives the rectangle of one cell, and fitInto scales and centres content inside
 * that cell. The functions share no state and can be called in any order.
 */
#include "wall/core/WallLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vordel::wall {

std::optional<LayoutKind> parseLayout(std::string_view text)
{
    std::string lower(text);
    // Lowercasing through unsigned char keeps tolower defined for bytes above 127, and it is what
    // lets "AUTO" or "3X3" through.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "2x2")
        return LayoutKind::TwoByTwo;
    if (lower == "3x3")
        return LayoutKind::ThreeByThree;
    if (lower == "auto")
        return LayoutKind::Auto;
    return std::nullopt;
}

std::string_view layoutName(LayoutKind kind)
{
    switch (kind) {
    case LayoutKind::TwoByTwo: return "2x2";
    case LayoutKind::ThreeByThree: return "3x3";
    // Auto leaves the switch, so any value that no case returns on still ends at "auto".
    case LayoutKind::Auto: break;
    }
    return "auto";
}

GridSize gridFor(LayoutKind kind, std::size_t sites)
{
    switch (kind) {
    case LayoutKind::TwoByTwo: return {2, 2};
    case LayoutKind::ThreeByThree: return {3, 3};
    case LayoutKind::Auto: break;
    }
    GridSize grid;
    // Columns grow first and rows catch up. Example for 5 sites: 1x1 holds 1, then 2x1 holds 2,
    // then 2x2 holds 4, then 3x2 holds 6 and the loop stops; for 0 or 1 site it never runs.
    while (static_cast<std::size_t>(grid.cells()) < sites) {
        if (grid.columns == grid.rows)
            ++grid.columns;
        else
            ++grid.rows;
    }
    return grid;
}

platform::Rect cellRect(GridSize grid, const platform::Rect& area, int index)
{
    // Clamping to 1 keeps the divisions below away from zero for an empty grid.
    const int columns = std::max(grid.columns, 1);
    const int rows = std::max(grid.rows, 1);
    const int column = index % columns;
    const int row = index / columns;
    // Example: an area 1001 wide over 3 columns gives width 333, so columns start at 0, 333 and
    // 666, and the last one ends at area.right and is 335 wide.
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    const int left = area.left + column * width;
    const int top = area.top + row * height;
    const int right = column == columns - 1 ? area.right : left + width;
    const int bottom = row == rows - 1 ? area.bottom : top + height;
    return {left, top, right, bottom};
}

Placement fitInto(int width, int height, const platform::Rect& cell, double maxScale)
{
    Placement placement;
    // With no content size or an empty cell the scale stays 1 and the content is pinned to the
    // cell's top-left corner.
    if (width <= 0 || height <= 0 || cell.width() <= 0 || cell.height() <= 0) {
        placement.left = cell.left;
        placement.top = cell.top;
        return placement;
    }
    // Example: 640x480 content in a 320x300 cell with maxScale 1 gives min(1, 0.5, 0.625) = 0.5,
    // so 320x240 content, left offset 0 and top offset 30.
    placement.scale = std::min({maxScale, double(cell.width()) / width, double(cell.height()) / height});
    placement.left = cell.left + (cell.width() - width * placement.scale) / 2.0;
    placement.top = cell.top + (cell.height() - height * placement.scale) / 2.0;
    return placement;
}

} // namespace vordel::wall
