#pragma once

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/ScheduleBrush.h"
#include "remotesetup/pages/ScheduleSelection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vordel::remotesetup {

// Caption numbers of the record schedule page.
namespace scheduleCaption {
inline constexpr std::uint16_t kChannel = 42;     // "▶  CHANNEL"
inline constexpr std::uint16_t kAlarmBox = 289;   // "■ ALARM"
inline constexpr std::uint16_t kMotionBox = 290;  // "■ MOTION"
inline constexpr std::uint16_t kContinuousBox = 291;
inline constexpr std::uint16_t kNoneBox = 292;
} // namespace scheduleCaption

// The record schedule page without its widgets: one 7 x 24 grid of mode
// codes per group of four cameras, edited in the schedule entry of the
// group's first camera (entry 4g); the brush; painting a block; UPDATE
// sends the whole section image (the entries of the other cameras as read).
class SchedulePageLogic final
    : public MenuPageLogic<SchedulePageData, &CWork::readSchedule, &CWork::writeSchedule> {
public:
    static constexpr int kMaxGroups = 4;

    using MenuPageLogic::MenuPageLogic;

    // Groups of the recorder's cameras: four to a group, a last group with
    // the cameras left over (6 cameras: [1-4] and [5-6]), at most four.
    int groupCount() const;
    // The group list's text, "CAMERA [5-8]", with the skin's word for camera.
    std::u16string groupCaption(int group, std::u16string_view camera) const;
    int group() const { return m_group; }
    // Shows another group's grid; the modified flag stays as it is.
    void chooseGroup(int group);

    // The mode code of the current group's hour.
    std::uint8_t cell(std::size_t day, std::size_t hour) const;
    // Every hour of `block` in the current group takes the brush's code; a
    // change by the operator.
    void paint(const ScheduleBlock& block);

    ScheduleBrush& brush() { return m_brush; }
    const ScheduleBrush& brush() const { return m_brush; }

protected:
    // The first group, a CONTINUOUS brush for the recorder's type.
    void loadWorkingCopy() override;

private:
    std::size_t entry() const { return 4 * static_cast<std::size_t>(m_group); }

    int m_group = 0;
    ScheduleBrush m_brush;
};

} // namespace vordel::remotesetup
