/*
 * Builds the key panel's buttons and turns each click into a key code sent through the host, or
 * into a local action on the view (the display flag, closing the panel). Enabling the keys is left
 * to KeyPanelRules, which is given the host's channel count, the latest frame status and the
 * display flag. It runs whenever the panel is shown, and on each updateKeys call, either directly
 * on the GUI thread or queued through requestUpdate.
 */
#include "viewer/panels/MainKeyPanel.h"

#include "viewer/buttons/ImageButton.h"
#include "viewer/panels/KeyPanelRules.h"
#include "viewer/panels/PanelHost.h"

#include <QMetaObject>

namespace viewer {
namespace {

using Rules = KeyPanelRules;

constexpr std::uint8_t kFreezeMode = 6;
constexpr std::uint16_t kExitKey = 0x0033;

// Covers resource numbers 20200 to 20320 in steps of 4, which is 31 buttons: sixteen channel keys
// and then the fifteen named keys. Five of them are toggles, and the freeze-exit key starts
// disabled until the rules enable it.
std::vector<SkinPanel::ButtonSetup> keyPanelButtons()
{
    std::vector<SkinPanel::ButtonSetup> setups;
    for (std::uint32_t id = 20200; id <= 20320; id += 4) {
        const bool toggle = id == Rules::kChannelFlag || id == Rules::kSequence || id == Rules::kPip
            || id == Rules::kZoom || id == Rules::kVideo;
        setups.push_back({id, toggle, id == Rules::kFreezeExit});
    }
    return setups;
}

} // namespace

MainKeyPanel::MainKeyPanel(QWidget* view, PanelHost& host) : SkinPanel(view, host, kBackground)
{
    setObjectName(QStringLiteral("MainKeyPanel"));
    build(keyPanelButtons());
}

void MainKeyPanel::updateKeys()
{
    // The lookup goes through button(), so the rules get nullptr for any id this panel did not
    // build.
    Rules::update([this](std::uint32_t id) { return button(id); }, host().channelCount(), host().latestStatus(),
                  host().displayEnabled());
}

void MainKeyPanel::requestUpdate()
{
    // The panel is the context object, so the lambda runs in the panel's thread event loop, and it
    // is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(this, [this] { updateKeys(); }, Qt::QueuedConnection);
}

void MainKeyPanel::showEvent(QShowEvent* event)
{
    SkinPanel::showEvent(event);
    // Refreshes on show, because channel count, mode or display flag may have changed while the
    // panel was hidden.
    updateKeys();
}

void MainKeyPanel::sendToggleKey(std::uint32_t id, std::uint16_t onCode, std::uint16_t offCode)
{
    // Sends onCode when the button reports its toggle as on, otherwise offCode; a missing button
    // counts as off.
    const ImageButton* key = button(id);
    host().sendKey(key && key->toggleState() ? onCode : offCode);
}

void MainKeyPanel::onClick(std::uint32_t id)
{
    // Example: channel 1 (20200) sends 0x0301, and channel 16 (20260) sends 0x0300 + 15 + 1 =
    // 0x0310.
    if (id >= Rules::channelKey(1) && id <= Rules::channelKey(16)) {
        host().sendKey(static_cast<std::uint16_t>(0x0300 + (id - Rules::kFirstChannel) / 4 + 1));
        return;
    }
    switch (id) {
    case Rules::kDivisionA: host().sendKey(0x0902); break;
    case Rules::kDivisionB: host().sendKey(0x0903); break;
    case Rules::kDivisionC: host().sendKey(0x0904); break;
    case Rules::kChannelFlag: sendToggleKey(id, 0x010A, 0x0112); break;
    case Rules::kPlay:
        // Play and stop first post the play state to the view window, then send their key.
        host().postPlayState(1);
        host().sendKey(0x0109);
        break;
    case Rules::kStop:
        host().postPlayState(0);
        host().sendKey(0x0112);
        break;
    case Rules::kKey0106: host().sendKey(0x0106); break;
    case Rules::kSequence: sendToggleKey(id, 0x0101, kExitKey); break;
    case Rules::kPip: sendToggleKey(id, 0x0105, kExitKey); break;
    case Rules::kFreezeExit:
        // The key sends the exit code only while the view's last applied mode is the freeze mode;
        // otherwise the click does nothing.
        if (host().currentMode() == kFreezeMode)
            host().sendKey(kExitKey);
        break;
    case Rules::kZoom: sendToggleKey(id, 0x0103, kExitKey); break;
    // Sends nothing to the recorder; it only flips the view's display flag.
    case Rules::kVideo: host().setDisplayEnabled(!host().displayEnabled()); break;
    case Rules::kClose:
        // Switches the view's key-panel button off so it matches the panel that is about to be
        // hidden.
        host().switchKeyPanelButtonOff();
        hide();
        break;
    case Rules::kKey0113: host().sendKey(0x0113); break;
    case Rules::kKey0114: host().sendKey(0x0114); break;
    default: break;
    }
}

} // namespace viewer
