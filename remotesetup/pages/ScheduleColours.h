#pragma once

#include <cstdint>
#include <vector>

namespace vordel::remotesetup {

struct ScheduleRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const ScheduleRgb&, const ScheduleRgb&) = default;
};

// One label of the schedule page's legend: its caption number, the mode
// code whose colour it wears and its text colour.
struct ScheduleLegendEntry {
    std::uint16_t caption;
    std::uint8_t code;
    ScheduleRgb text;
};

// The schedule grid's colours and legend by recorder type.
class ScheduleColours {
public:
    // The label text the recorder's colours were chosen for.
    static constexpr ScheduleRgb kLabelText{240, 240, 240};
    static constexpr ScheduleRgb kBlack{0, 0, 0};

    // Background of a cell holding `code` on a recorder of `recorderType`.
    // Codes 3 and 7 have no brush but show purple and grey, codes 8 and up
    // near white. Types outside 1..5 have no palette of their own and use the
    // one of types 2 and 4, so stored codes stay told apart.
    static ScheduleRgb cellColour(std::uint32_t recorderType, std::uint8_t code);

    // The legend, in two rows: ALARM, MOTION, CONTINUOUS; then the recorder
    // type's two-event label (ALM + MOT for types 1 and 5, MOT + CON for
    // types 2, 3 and 4, none otherwise) and NONE.
    static std::vector<ScheduleLegendEntry> legendRow(std::uint32_t recorderType, int row);

    // The label text colour on a fill: the recorder's light grey, or black or
    // white where the light grey would not be readable (WCAG contrast below 4.5).
    static ScheduleRgb readableText(const ScheduleRgb& fill);
    // WCAG 2 contrast ratio of two colours (1..21).
    static double contrast(const ScheduleRgb& a, const ScheduleRgb& b);
};

} // namespace vordel::remotesetup
