#pragma once

#include "viewer/panels/SkinPanel.h"

namespace viewer {

// The playback panel: ten keys that send the recorder's playback key codes;
// stop also hides the panel.
class SetupPlay final : public SkinPanel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kBackground = 10003;
    static constexpr std::uint32_t kStop = 20428;

    SetupPlay(QWidget* view, PanelHost& host);

    // The key code a button sends (0 for none of this panel's).
    static std::uint16_t keyCodeOf(std::uint32_t id);

protected:
    void onClick(std::uint32_t id) override;
};

} // namespace viewer
