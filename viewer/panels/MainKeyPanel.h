#pragma once

#include "viewer/panels/SkinPanel.h"

namespace viewer {

// The key panel: the recorder's front keys (channels, divisions, playback,
// sequence, PIP, zoom, freeze) and two local keys (video display, close).
// A click sends the key's code; updateKeys() matches the enabled keys to the
// recorder's channel count and operating mode.
class MainKeyPanel final : public SkinPanel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kBackground = 10002;

    MainKeyPanel(QWidget* view, PanelHost& host);

    // The panel's update(): re-evaluates the keys from the view's state. GUI thread.
    void updateKeys();
    // From any thread: the update runs later on the panel's thread.
    void requestUpdate();

protected:
    void onClick(std::uint32_t id) override;
    void showEvent(QShowEvent* event) override;

private:
    void sendToggleKey(std::uint32_t id, std::uint16_t onCode, std::uint16_t offCode);
};

} // namespace viewer
