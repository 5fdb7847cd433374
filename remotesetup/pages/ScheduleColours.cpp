/*
 * Gives each schedule mode code a cell colour from one of three palettes chosen by recorder type,
 * with fixed colours for codes 7 and above. legendRow builds the two legend rows from caption
 * numbers and codes and gives each label a text colour from readableText, which uses the WCAG 2
 * relative luminance and contrast ratio computed by linear, luminance and contrast.
 */
#include "remotesetup/pages/ScheduleColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vordel::remotesetup {
namespace {

// Colours of codes 0..6 per palette: types 2 and 4, type 3, types 1 and 5.
constexpr std::array<std::array<ScheduleRgb, 7>, 3> kPalettes{{
    {{{2, 155, 254}, {111, 198, 63}, {178, 78, 252}, {128, 0, 128}, {253, 79, 79}, {254, 186, 2}, {254, 186, 2}}},
    {{{2, 155, 254}, {141, 0, 21}, {90, 142, 33}, {128, 0, 128}, {247, 150, 33}, {148, 56, 156}, {148, 56, 156}}},
    {{{255, 255, 255}, {62, 178, 179}, {138, 165, 97}, {128, 0, 128}, {189, 123, 66}, {254, 186, 2}, {181, 74, 107}}},
}};
// Codes 7 and above have the same colour on every recorder type.
constexpr ScheduleRgb kCode7{128, 128, 128};
constexpr ScheduleRgb kCode8Up{254, 254, 254};

constexpr std::uint16_t kAlarmLabel = 293;
constexpr std::uint16_t kMotionLabel = 294;
constexpr std::uint16_t kContinuousLabel = 295;
constexpr std::uint16_t kNoneLabel = 296;
constexpr std::uint16_t kAlarmMotionLabel = 297;
constexpr std::uint16_t kMotionContinuousLabel = 299;

// Types 2 and 4, and every type outside 1..5, share palette 0.
std::size_t paletteOf(std::uint32_t recorderType)
{
    switch (recorderType) {
    case 3: return 1;
    case 1:
    case 5: return 2;
    default: return 0;
    }
}

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    // sRGB channel to linear light with the WCAG 2 threshold: channel 240 gives 0.941, then
    // ((0.941 + 0.055) / 1.055)^2.4, about 0.87.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const ScheduleRgb& c)
{
    // For a grey the three weights sum to 1, so the label grey's luminance is its channel's, about
    // 0.87.
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

} // namespace

ScheduleRgb ScheduleColours::cellColour(std::uint32_t recorderType, std::uint8_t code)
{
    if (code == 7)
        return kCode7;
    if (code > 7)
        return kCode8Up;
    // Only codes 0..6 reach the palette, which has seven entries.
    return kPalettes[paletteOf(recorderType)][code];
}

std::vector<ScheduleLegendEntry> ScheduleColours::legendRow(std::uint32_t recorderType, int row)
{
    const auto entry = [recorderType](std::uint16_t caption, std::uint8_t code) {
        return ScheduleLegendEntry{caption, code, readableText(cellColour(recorderType, code))};
    };
    if (row == 0)
        return {entry(kAlarmLabel, 2), entry(kMotionLabel, 4), entry(kContinuousLabel, 1)};
    std::vector<ScheduleLegendEntry> second;
    switch (recorderType) {
    case 1:
    case 5: second.push_back(entry(kAlarmMotionLabel, 6)); break;
    case 2:
    case 3:
    case 4: second.push_back(entry(kMotionContinuousLabel, 5)); break;
    default: break;
    }
    // NONE always ends the second row, so a type outside 1..5 gets NONE alone.
    second.push_back(entry(kNoneLabel, 0));
    return second;
}

ScheduleRgb ScheduleColours::readableText(const ScheduleRgb& fill)
{
    constexpr double kReadable = 4.5;
    constexpr ScheduleRgb kWhite{255, 255, 255};
    // The label grey is kept when it reaches 4.5:1; on white it gives (1 + 0.05) / (0.87 + 0.05),
    // about 1.14, so black (21:1 against white's 1:1) wins.
    if (contrast(kLabelText, fill) >= kReadable)
        return kLabelText;
    return contrast(kBlack, fill) >= contrast(kWhite, fill) ? kBlack : kWhite;
}

double ScheduleColours::contrast(const ScheduleRgb& a, const ScheduleRgb& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the ratio is never below 1; the 0.05 offsets keep black
    // from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace vordel::remotesetup
