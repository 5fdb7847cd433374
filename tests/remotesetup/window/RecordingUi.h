#pragma once

#include "remotesetup/pages/SetupSkin.h"
#include "remotesetup/window/SetupWindowUi.h"

#include <string>
#include <vector>

namespace vordel::remotesetup::test {

inline const std::u16string kPressConnect = u"Press the connect button";

struct Box {
    std::u16string text;
    std::u16string caption;
};

// The window's widgets as a record of what the control asked of them.
struct RecordingUi : SetupWindowUi {
    // `panelFields` returns these and `showPanelFields` overwrites them, so whatever the control
    // shows becomes what it reads back on the next CONNECT.
    ConnectionFields edits;  // what the edits hold (the test types here)
    PanelSwitches switches = kPanelOff;
    std::vector<Box> boxes;
    std::u16string messagePanel;
    bool messagePanelShown = false;
    // Counts of how often each page or session request arrived, so a test can tell building once
    // from refilling on each session.
    int builds = 0;
    int fills = 0;
    int sessionEnds = 0;
    int hostCloses = 0;

    ConnectionFields panelFields() const override { return edits; }
    void showPanelFields(const ConnectionFields& fields) override { edits = fields; }
    void setPanelSwitches(PanelSwitches s) override { switches = s; }
    void showMessageBox(std::u16string_view text, std::u16string_view caption) override
    {
        boxes.push_back({std::u16string(text), std::u16string(caption)});
    }
    void showMessagePanel(std::u16string_view text) override
    {
        messagePanel = text;
        messagePanelShown = true;
    }
    void buildPages() override { ++builds; }
    void fillPages() override { ++fills; }
    // Only clears the shown flag, so a test tells pages from the message panel by
    // `messagePanelShown` alone.
    void showPages() override { messagePanelShown = false; }
    void sessionEnded() override { ++sessionEnds; }
    void requestHostClose() override { ++hostCloses; }
};

// A skin that knows only the message panel's caption.
struct PressConnectSkin final : SetupSkin {
    std::u16string caption(std::uint16_t number) const override
    {
        // Every other caption number gives "?", so a test that sees "?" knows the control asked
        // for a caption this skin lacks.
        return number == caption::kPressConnect ? kPressConnect : u"?";
    }
    std::uint32_t vendorId() const override { return 0; }
};

} // namespace vordel::remotesetup::test
