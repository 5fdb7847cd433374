/*
 * Edits one camera's popup settings at a time in the working copy that MenuPageLogic keeps,
 * reading and writing each value at the selected camera. The setters tie the flags together: popup
 * on or off sets or clears both event flags, and clearing one event sets the other. Loading holds
 * every camera's dwell to 1..99 and selects camera 0.
 */
#include "remotesetup/pages/EventPopupPageLogic.h"

#include "remotesetup/pages/PageText.h"

#include <algorithm>

namespace vordel::remotesetup {

void EventPopupPageLogic::selectCamera(int camera)
{
    // A number outside 0..cameraCount()-1 keeps the camera shown before; with no cameras every
    // number is refused, 0 too.
    if (camera < 0 || camera >= cameraCount())
        return;
    m_camera = camera;
    // Zeroing the event flags of a camera with popup off means an UPDATE writes them back cleared.
    if (!popup()) {
        working().setAlarm(current(), 0);
        working().setMotion(current(), 0);
    }
}

bool EventPopupPageLogic::popup() const
{
    return working().popup(current()) != 0;
}

bool EventPopupPageLogic::alarmEvent() const
{
    return working().alarm(current()) != 0;
}

bool EventPopupPageLogic::motionEvent() const
{
    return working().motion(current()) != 0;
}

int EventPopupPageLogic::dwell() const
{
    return working().dwell(current());
}

void EventPopupPageLogic::setPopup(bool on)
{
    if (!hasCamera())
        return;
    const std::uint8_t flag = on ? 1 : 0;
    working().setPopup(current(), flag);
    working().setAlarm(current(), flag);
    working().setMotion(current(), flag);
}

void EventPopupPageLogic::setAlarmEvent(bool on)
{
    if (!hasCamera())
        return;
    working().setAlarm(current(), on ? 1 : 0);
    // Example: alarm and motion both 1, alarm unchecked gives alarm 0 and motion 1; unchecking
    // motion then sets alarm back to 1.
    if (!on)
        working().setMotion(current(), 1);
}

void EventPopupPageLogic::setMotionEvent(bool on)
{
    if (!hasCamera())
        return;
    working().setMotion(current(), on ? 1 : 0);
    if (!on)
        working().setAlarm(current(), 1);
}

void EventPopupPageLogic::setDwell(int seconds)
{
    if (hasCamera())
        working().setDwell(current(), static_cast<std::uint16_t>(std::clamp(seconds, kMinDwell, kMaxDwell)));
}

std::u16string EventPopupPageLogic::eventText(const SetupSkin& skin, std::uint16_t eventCaption, bool on)
{
    return pagetext::words(skin.caption(eventCaption), pagetext::onOff(skin, on));
}

void EventPopupPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    // Each camera is held, not only the shown one: a stored dwell of 0 becomes 1, one of 150
    // becomes 99.
    for (std::size_t n = 0; n < static_cast<std::size_t>(cameraCount()); ++n)
        working().setDwell(n, static_cast<std::uint16_t>(std::clamp<int>(working().dwell(n), kMinDwell, kMaxDwell)));
    // Reset first because selectCamera(0) returns at once when the recorder has no cameras.
    m_camera = 0;
    selectCamera(0);
}

} // namespace vordel::remotesetup
