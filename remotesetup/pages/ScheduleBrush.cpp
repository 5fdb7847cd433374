/*
 * Maps a recorder type to a schedule family and turns each box click into a new box state and
 * brush code. click reads the box's state before the click, handles NONE for every family, then
 * lets the family pick which event box stands alone; clickInFamily toggles that box or combines
 * the other two by OR-ing their codes.
 */
#include "remotesetup/pages/ScheduleBrush.h"

#include "remotesetup/menu/SchedulePageData.h"

namespace vordel::remotesetup {
namespace {

constexpr std::uint8_t kNone = scheduleMode::kNone;
constexpr std::uint8_t kContinuous = scheduleMode::kContinuous;
constexpr std::uint8_t kAlarm = scheduleMode::kAlarm;
constexpr std::uint8_t kMotion = scheduleMode::kMotion;

} // namespace

ScheduleFamily scheduleFamilyOf(std::uint32_t recorderType)
{
    switch (recorderType) {
    case 2:
    case 3:
    case 4: return ScheduleFamily::MotionContinuous;
    case 1:
    case 5: return ScheduleFamily::AlarmMotion;
    default: return ScheduleFamily::Other;
    }
}

ScheduleBrush::ScheduleBrush(std::uint32_t recorderType) : m_family(scheduleFamilyOf(recorderType)) {}

void ScheduleBrush::click(ScheduleBox box)
{
    const bool wasOn = checked(box);
    if (box == ScheduleBox::None) {
        // Clicking NONE while it is already on does nothing, so NONE cannot be unchecked by
        // itself.
        if (!wasOn)
            only(ScheduleBox::None, kNone);
        return;
    }
    switch (m_family) {
    // Types 2, 3 and 4: ALARM stands alone; MOTION and CONTINUOUS combine.
    case ScheduleFamily::MotionContinuous: clickInFamily(box, wasOn, ScheduleBox::Alarm); return;
    // Types 1 and 5: CONTINUOUS stands alone; ALARM and MOTION combine.
    case ScheduleFamily::AlarmMotion: clickInFamily(box, wasOn, ScheduleBox::Continuous); return;
    // Any other recorder type ignores the three event boxes.
    case ScheduleFamily::Other: return;
    }
}

std::uint8_t ScheduleBrush::codeOf(ScheduleBox box)
{
    switch (box) {
    case ScheduleBox::Alarm: return kAlarm;
    case ScheduleBox::Motion: return kMotion;
    case ScheduleBox::Continuous: return kContinuous;
    case ScheduleBox::None: break;
    }
    return kNone;
}

void ScheduleBrush::only(ScheduleBox box, std::uint8_t code)
{
    m_boxes.fill(false);
    set(box, true);
    m_code = code;
}

void ScheduleBrush::clickInFamily(ScheduleBox box, bool wasOn, ScheduleBox alone)
{
    // The lone box toggles between itself alone and NONE alone.
    if (box == alone) {
        if (wasOn)
            only(ScheduleBox::None, kNone);
        else
            only(alone, codeOf(alone));
        return;
    }
    // One of the two boxes that combine; the three event boxes are 0, 1 and 2.
    const ScheduleBox other = static_cast<ScheduleBox>(3 - static_cast<int>(box) - static_cast<int>(alone));
    set(alone, false);
    set(box, !wasOn);
    const bool otherOn = checked(other);
    // Unchecking a combining box leaves the other as the brush if it is still on; otherwise NONE
    // comes on with the no-mode code.
    if (wasOn) {
        set(ScheduleBox::None, !otherOn);
        m_code = otherOn ? codeOf(other) : kNone;
        return;
    }
    set(ScheduleBox::None, false);
    // Checking a box next to its checked partner paints both events: the two codes OR-ed together.
    m_code = otherOn ? codeOf(box) | codeOf(other) : codeOf(box);
}

} // namespace vordel::remotesetup
