#pragma once

#include <QRect>

#include <cstdint>

// Where the pages' rows sit inside the 648 x 402 page (its frame is at
// (10, 10), 628 x 382): a heading, then rows of a caption with its control.
namespace vordel::remotesetup::grid {

inline constexpr int kHeadingX = 28;
inline constexpr int kLabelX = 44;
inline constexpr int kFieldX = 300;
inline constexpr int kRowHeight = 26;
inline constexpr int kRowStep = 40;

inline constexpr QRect heading(int y)
{
    return {kHeadingX, y, 400, kRowHeight};
}
inline constexpr QRect label(int y)
{
    return {kLabelX, y, kFieldX - kLabelX - 12, kRowHeight};
}
inline constexpr QRect field(int y, int width)
{
    return {kFieldX, y, width, kRowHeight};
}

// A row of a page with several like controls: which of them it holds
// (`Key`), its caption ("Label<labelId>", caption number `caption`) and its
// control's id.
template <class Key>
struct CaptionedRow {
    Key key;
    std::uint32_t labelId;
    std::uint16_t caption;
    std::uint32_t controlId;
};

} // namespace vordel::remotesetup::grid
