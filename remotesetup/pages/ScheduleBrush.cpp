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
        if (!wasOn)
            only(ScheduleBox::None, kNone);
        return;
    }
    switch (m_family) {
    case ScheduleFamily::MotionContinuous: clickMotionContinuous(box, wasOn); return;
    case ScheduleFamily::AlarmMotion: clickAlarmMotion(box, wasOn); return;
    case ScheduleFamily::Other: return;
    }
}

void ScheduleBrush::only(ScheduleBox box, std::uint8_t code)
{
    m_boxes.fill(false);
    set(box, true);
    m_code = code;
}

void ScheduleBrush::release(ScheduleBox box, ScheduleBox other, std::uint8_t withOther)
{
    set(box, false);
    const bool otherOn = checked(other);
    set(ScheduleBox::None, !otherOn);
    m_code = otherOn ? withOther : kNone;
}

// Types 2, 3 and 4: ALARM stands alone; MOTION and CONTINUOUS combine.
void ScheduleBrush::clickMotionContinuous(ScheduleBox box, bool wasOn)
{
    switch (box) {
    case ScheduleBox::Alarm:
        if (wasOn)
            only(ScheduleBox::None, kNone);
        else
            only(ScheduleBox::Alarm, kAlarm);
        return;
    case ScheduleBox::Motion:
    case ScheduleBox::Continuous: {
        const ScheduleBox other = box == ScheduleBox::Motion ? ScheduleBox::Continuous : ScheduleBox::Motion;
        const std::uint8_t alone = box == ScheduleBox::Motion ? kMotion : kContinuous;
        const std::uint8_t otherAlone = box == ScheduleBox::Motion ? kContinuous : kMotion;
        set(ScheduleBox::Alarm, false);
        if (wasOn) {
            release(box, other, otherAlone);
            return;
        }
        set(box, true);
        set(ScheduleBox::None, false);
        m_code = checked(other) ? kMotion | kContinuous : alone;
        return;
    }
    case ScheduleBox::None: return;
    }
}

// Types 1 and 5: CONTINUOUS stands alone; ALARM and MOTION combine.
void ScheduleBrush::clickAlarmMotion(ScheduleBox box, bool wasOn)
{
    switch (box) {
    case ScheduleBox::Continuous:
        if (wasOn)
            only(ScheduleBox::None, kNone);
        else
            only(ScheduleBox::Continuous, kContinuous);
        return;
    case ScheduleBox::Alarm:
    case ScheduleBox::Motion: {
        const ScheduleBox other = box == ScheduleBox::Alarm ? ScheduleBox::Motion : ScheduleBox::Alarm;
        const std::uint8_t alone = box == ScheduleBox::Alarm ? kAlarm : kMotion;
        const std::uint8_t otherAlone = box == ScheduleBox::Alarm ? kMotion : kAlarm;
        set(ScheduleBox::Continuous, false);
        if (wasOn) {
            release(box, other, otherAlone);
            return;
        }
        set(box, true);
        set(ScheduleBox::None, false);
        m_code = checked(other) ? kAlarm | kMotion : alone;
        return;
    }
    case ScheduleBox::None: return;
    }
}

} // namespace vordel::remotesetup
