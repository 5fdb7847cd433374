#pragma once

#include "remotesetup/pages/MenuPageLogic.h"

#include <cstdint>
#include <optional>

namespace vordel::remotesetup {

// The alarm page without widgets: per camera the alarm relay output, the
// alarm input type and the alarm duration, one camera at a time.
class AlarmPageLogic final : public MenuPageLogic<AlarmPageData, &CWork::readAlarm, &CWork::writeAlarm> {
public:
    // The durations a recorder stores; the page never writes others.
    static constexpr int kMinDuration = 5;
    static constexpr int kMaxDuration = 99;
    static constexpr int kInputTypes = 3;  // NORMAL OPEN, NORMAL CLOSE, DISABLE
    static constexpr std::uint16_t kCaptionChannel = 42;     // "▶  CHANNEL"
    static constexpr std::uint16_t kCaptionRelay = 81;       // "▶  RELAY OUT"
    static constexpr std::uint16_t kCaptionInput = 82;       // "▶  ALARM INPUT"
    static constexpr std::uint16_t kCaptionDuration = 83;    // "▶  DURATION"
    static constexpr std::uint16_t kCaptionFirstInput = 84;  // "NORMAL OPEN", then 85, 86

    using MenuPageLogic::MenuPageLogic;

    // Recorders of types 1, 2 and 5 have no relay output: its row is not shown.
    bool relayRowShown() const;

    int camera() const { return m_camera; }
    // The operator picks `camera` (one the recorder lacks is ignored): as the
    // relay box is clicked for it, its relay output becomes 1.
    void selectCamera(int camera);
    // The relay box was clicked: the current camera's relay output becomes 1,
    // whether the box is checked or not (the box only switches the input-type list).
    void relayClicked();

    // The current camera's input type as a list index; none for a stored code
    // outside the list.
    std::optional<int> inputType() const;
    // A list index outside the list is ignored.
    void setInputType(int index);
    // The current camera's duration in seconds.
    int duration() const;
    // Held to 5..99.
    void setDuration(int seconds);

protected:
    // Durations outside 5..99 read from the recorder are held to the range, so
    // that the page shows what it writes.
    void loadWorkingCopy() override;

private:
    int m_camera = 0;
};

} // namespace vordel::remotesetup
