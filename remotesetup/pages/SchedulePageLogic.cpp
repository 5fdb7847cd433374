/*
 * Keeps the record schedule page's current camera group and brush and paints blocks of the group's
 * grid with the brush's code. loadWorkingCopy resets both after the base class reads the section.
 */
#include "remotesetup/pages/SchedulePageLogic.h"

#include "remotesetup/pages/PageText.h"

#include <algorithm>

namespace vordel::remotesetup {

int SchedulePageLogic::groupCount() const
{
    // The count is capped at 16 before the int cast; 0 cameras still give one group, and 6 give (6
    // + 3) / 4 = 2.
    const int cameras = static_cast<int>(std::min<std::uint32_t>(facts().cameraCount, 4 * kMaxGroups));
    return std::clamp((cameras + 3) / 4, 1, kMaxGroups);
}

std::u16string SchedulePageLogic::groupCaption(int group, std::u16string_view camera) const
{
    const int first = 4 * group + 1;
    const int cameras = static_cast<int>(facts().cameraCount);
    // A group past the last camera shows a full range of four: with 6 cameras group 1 is [5-6],
    // group 2 would be [9-12].
    const int last = cameras >= first ? std::min(first + 3, cameras) : first + 3;
    return pagetext::cameraGroup(camera, first, last);
}

void SchedulePageLogic::chooseGroup(int group)
{
    if (group >= 0 && group < groupCount())
        m_group = group;
}

std::uint8_t SchedulePageLogic::cell(std::size_t day, std::size_t hour) const
{
    return working().mode(entry(), day, hour);
}

void SchedulePageLogic::paint(const ScheduleBlock& block)
{
    // Block bounds are clipped to the section's days and hours.
    for (std::size_t day = block.firstDay; day <= block.lastDay && day < SchedulePageData::kDays; ++day)
        for (std::size_t hour = block.firstHour; hour <= block.lastHour && hour < SchedulePageData::kHours; ++hour)
            working().setMode(entry(), day, hour, m_brush.code());
    // Called once after the whole block, not once per hour.
    userChanged();
}

void SchedulePageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    m_group = 0;
    // A new brush for the recorder's type starts as CONTINUOUS, whatever brush the operator had
    // before.
    m_brush = ScheduleBrush(facts().recorderType);
}

} // namespace vordel::remotesetup
