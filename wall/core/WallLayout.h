#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vordel::wall {

// How the wall arranges its cells: a fixed 2x2 or 3x3 grid, or a grid made
// for the number of sites.
enum class LayoutKind { TwoByTwo, ThreeByThree, Auto };

// "2x2", "3x3" or "auto" (any case); nullopt for anything else.
std::optional<LayoutKind> parseLayout(std::string_view text);
std::string_view layoutName(LayoutKind kind);

struct GridSize {
    int columns = 1;
    int rows = 1;
    int cells() const { return columns * rows; }
    friend bool operator==(const GridSize&, const GridSize&) = default;
};

// The grid for `sites` sites: 2x2 or 3x3 as asked; for Auto the smallest grid
// with as many columns as rows, or one column more, that holds them all
// (1x1 for none or one).
GridSize gridFor(LayoutKind kind, std::size_t sites);

// Cell `index` (row by row) of `grid` laid over `area`; the cells share the
// area's width and height, the last column and row taking what is left.
platform::Rect cellRect(GridSize grid, const platform::Rect& area, int index);

// Where content of `width` x `height` sits in `cell`: scaled to fit without
// growing past `maxScale`, keeping its shape, centred.
struct Placement {
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;
};
Placement fitInto(int width, int height, const platform::Rect& cell, double maxScale = 1.0);

} // namespace vordel::wall
