#pragma once

#include "remotesetup/window/ConnectionPanel.h"

#include <string_view>

namespace vordel::remotesetup {

// The two enable switches of the connection panel: input (the radios, the
// labels, the four edits and CONNECT) and DISCONNECT.
struct PanelSwitches {
    bool input = true;
    bool disconnect = false;

    friend bool operator==(const PanelSwitches&, const PanelSwitches&) = default;
};
inline constexpr PanelSwitches kPanelIdle{true, false};
inline constexpr PanelSwitches kPanelOff{false, false};
inline constexpr PanelSwitches kPanelDisconnectOnly{false, true};

// The setup window's widgets as its session control drives them. The Qt
// window implements it; tests use a recording fake. Window thread only.
class SetupWindowUi {
public:
    virtual ~SetupWindowUi() = default;

    // The four edits as typed (address, port read as a signed number, user
    // ID, password); the mode is the window's.
    virtual ConnectionFields panelFields() const = 0;
    // Puts the fields into the edits and checks MANUAL.
    virtual void showPanelFields(const ConnectionFields& fields) = 0;
    virtual void setPanelSwitches(PanelSwitches switches) = 0;
    // A plain box with one OK button; returns at once, the box stays until OK.
    virtual void showMessageBox(std::u16string_view text, std::u16string_view caption) = 0;
    // Hides the tree and the tab controls and shows the message panel with `text`.
    virtual void showMessagePanel(std::u16string_view text) = 0;
    // Creates the tree items, the tab controls and the pages (first menu only).
    virtual void buildPages() = 0;
    // Every page fills itself from the session's menu information.
    virtual void fillPages() = 0;
    // Tab 0 everywhere, the first tree item selected, the message panel
    // hidden, the tree and the Configuration tabs shown.
    virtual void showPages() = 0;
    // The session is ending, its worker still there: pages stop what runs (the
    // date/time page's clock talks to the worker) and turn UPDATE off; they stay on screen.
    virtual void sessionEnded() = 0;
    // Asks the host to close the tool (WM_CLOSE_HOST to the parent).
    virtual void requestHostClose() = 0;
};

} // namespace vordel::remotesetup
