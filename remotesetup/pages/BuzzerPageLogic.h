#pragma once

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <array>
#include <cstdint>
#include <string>

namespace vordel::remotesetup {

// The buzzer page without widgets: whether the recorder beeps on a key
// press, a video loss, an alarm and a motion detection.
class BuzzerPageLogic final : public MenuPageLogic<BuzzerPageData, &CWork::readBuzzer, &CWork::writeBuzzer> {
public:
    // The four switches in page order, with the caption of each row.
    static constexpr std::array<BuzzerEvent, 4> kEvents{BuzzerEvent::Key, BuzzerEvent::VideoLoss, BuzzerEvent::Alarm,
                                                       BuzzerEvent::Motion};
    // "▶  KEY", "▶  VIDEO LOSS", "▶  ALARM ACTIVE", "▶  MOTION DETECTION"
    static constexpr std::array<std::uint16_t, 4> kRowCaptions{97, 98, 99, 100};

    using MenuPageLogic::MenuPageLogic;

    // Checked when the recorder's byte is nonzero.
    bool on(BuzzerEvent event) const { return working().buzzer(event) != 0; }
    // Stores 1 or 0.
    void setOn(BuzzerEvent event, bool on) { working().setBuzzer(event, on ? 1 : 0); }
    // The box's caption: "ON" or "OFF".
    static std::u16string boxText(const SetupSkin& skin, bool on);
};

} // namespace vordel::remotesetup
