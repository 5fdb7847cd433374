#include "remotesetup/pages/SchedulePageLogic.h"

#include <algorithm>
#include <string>

namespace vordel::remotesetup {
namespace {

std::u16string number(int value)
{
    std::u16string text;
    for (const char digit : std::to_string(value))
        text += static_cast<char16_t>(digit);
    return text;
}

} // namespace

int SchedulePageLogic::groupCount() const
{
    const int cameras = static_cast<int>(std::min<std::uint32_t>(facts().cameraCount, 4 * kMaxGroups));
    return std::clamp((cameras + 3) / 4, 1, kMaxGroups);
}

std::u16string SchedulePageLogic::groupCaption(int group, std::u16string_view camera) const
{
    const int first = 4 * group + 1;
    const int cameras = static_cast<int>(facts().cameraCount);
    const int last = cameras >= first ? std::min(first + 3, cameras) : first + 3;
    return std::u16string(camera) + u" [" + number(first) + u"-" + number(last) + u"]";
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
    for (std::size_t day = block.firstDay; day <= block.lastDay && day < SchedulePageData::kDays; ++day)
        for (std::size_t hour = block.firstHour; hour <= block.lastHour && hour < SchedulePageData::kHours; ++hour)
            working().setMode(entry(), day, hour, m_brush.code());
    userChanged();
}

void SchedulePageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    m_group = 0;
    m_brush = ScheduleBrush(facts().recorderType);
}

} // namespace vordel::remotesetup
