#pragma once

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <cstdint>
#include <string>

namespace vordel::remotesetup {

// The event popup page without widgets: per camera whether an event pops the
// camera up on the recorder's monitor, for alarm and for motion events, and
// for how long (the dwell time), one camera at a time. While popup is on, at
// least one of the two events stays selected.
class EventPopupPageLogic final
    : public MenuPageLogic<EventPopupPageData, &CWork::readEventPopup, &CWork::writeEventPopup> {
public:
    // The dwell times a recorder stores; the page never writes others.
    static constexpr int kMinDwell = 1;
    static constexpr int kMaxDwell = 99;
    static constexpr std::uint16_t kCaptionChannel = 42;  // "▶  CHANNEL"
    static constexpr std::uint16_t kCaptionPopup = 145;   // "▶  POPUP"
    static constexpr std::uint16_t kCaptionEvent = 146;   // "▶  EVENT"
    static constexpr std::uint16_t kCaptionAlarm = 147;   // "ALARM"
    static constexpr std::uint16_t kCaptionMotion = 148;  // "MOTION"
    static constexpr std::uint16_t kCaptionDwell = 149;   // "▶  DWELL TIME"

    using MenuPageLogic::MenuPageLogic;


    int camera() const { return m_camera; }
    // Shows `camera` (one the recorder lacks is ignored); a camera whose popup
    // is off has both event flags cleared.
    void selectCamera(int camera);

    bool popup() const;
    bool alarmEvent() const;
    bool motionEvent() const;
    // The two event boxes can be used only while popup is on.
    bool eventsEnabled() const { return popup(); }
    int dwell() const;

    // Popup on sets both events, popup off clears both.
    void setPopup(bool on);
    // Clearing one event sets the other.
    void setAlarmEvent(bool on);
    void setMotionEvent(bool on);
    // Held to 1..99.
    void setDwell(int seconds);

    // "ALARM ON", "MOTION OFF", ...
    static std::u16string eventText(const SetupSkin& skin, std::uint16_t eventCaption, bool on);

protected:
    // Dwell times outside 1..99 read from the recorder are held to the range,
    // so that the page shows what it writes; camera 0 is shown.
    void loadWorkingCopy() override;

private:
    std::size_t current() const { return static_cast<std::size_t>(m_camera); }
    bool hasCamera() const { return m_camera < cameraCount(); }

    int m_camera = 0;
};

} // namespace vordel::remotesetup
