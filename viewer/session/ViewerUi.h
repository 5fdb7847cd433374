#pragma once

#include "common/DvrTime.h"

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

namespace viewer {

// Edit fields of the view that the session reads.
enum class ViewField : std::uint32_t {
    Address = 201,
    Port = 202,
    User = 203,
    Password = 204,
};

// Button ids of the view (resource numbers; 20000 + n).
namespace button {
inline constexpr std::uint32_t Connect = 20000;
inline constexpr std::uint32_t Disconnect = 20004;
inline constexpr std::uint32_t Close = 20008;
inline constexpr std::uint32_t KeyPanel = 20012;
inline constexpr std::uint32_t Setup = 20016;
inline constexpr std::uint32_t PtzChannelDown = 20028;
inline constexpr std::uint32_t PtzChannelUp = 20032;
inline constexpr std::uint32_t Talk = 20076;
inline constexpr std::uint32_t Search = 20080;
inline constexpr std::uint32_t PtzMode = 20084;
} // namespace button

// The view's widgets as the session drives them. The Qt view implements it;
// tests use a recording fake.
//
// Threads: every call comes from the view's window thread, except those
// marked "any thread", which the display worker also makes while applying a
// frame's status; an implementation marshals those to its GUI thread (they
// must not block on the window thread).
class ViewerUi {
public:
    virtual ~ViewerUi() = default;

    // Text of edit field 201-204 as typed (UTF-16).
    virtual std::u16string fieldText(ViewField field) const = 0;
    // PTZ channel field 206.
    virtual int ptzChannel() const = 0;
    virtual void setPtzChannel(int channel) = 0;
    // Writes the settings file from the current edit fields (a connect attempt was accepted).
    virtual void saveConnectionSettings() = 0;

    // Button enabled state (a disabled button shows its disabled picture). Any thread.
    virtual void setButtonEnabled(std::uint32_t id, bool enabled) = 0;
    // Toggle button state (on / off) as shown. Any thread.
    virtual void setButtonOn(std::uint32_t id, bool on) = 0;
    // Current toggle state of a toggle button (20012, 20076, 20084).
    virtual bool buttonOn(std::uint32_t id) const = 0;

    // Key panel (dialog 204).
    virtual bool keyPanelExists() const = 0;
    virtual void createKeyPanel() = 0;
    virtual void showKeyPanel(bool visible) = 0;   // hide: any thread
    virtual void destroyKeyPanel() = 0;
    // The key panel re-reads the view's mode and indicators. Any thread.
    virtual void refreshKeyPanel() = 0;

    // Playback panel (dialog 205).
    virtual bool playbackPanelExists() const = 0;
    virtual void createPlaybackPanel() = 0;
    virtual void showPlaybackPanel(bool visible) = 0;   // hide: any thread
    virtual void destroyPlaybackPanel() = 0;

    // Stream and two-way audio setup sheet.
    virtual bool setupSheetExists() const = 0;
    virtual void createSetupSheet() = 0;
    virtual void showSetupSheet() = 0;
    virtual void hideSetupSheet() = 0;   // any thread
    virtual void destroySetupSheet() = 0;
    // Stream settings reply (type 86): quality index, frame-rate index, stream type.
    virtual void applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type) = 0;
    // Two-way audio settings reply (type 138) to a read: microphone, sound, channel.
    virtual void applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel) = 0;

    // Waiting dialog (dialog 203): created on demand, centred and shown with `text`.
    virtual void showWaitingDialog(const std::string& text) = 0;
    virtual void destroyWaitingDialog() = 0;

    // Runs the search dialog modally over the recorded range; returns when it closes.
    // Messages keep flowing to the view while it runs.
    virtual void runSearchDialog(const vordel::DvrTime& first, const vordel::DvrTime& last) = 0;
    // The running search dialog's message window, or null.
    virtual platform::Window* searchDialogWindow() = 0;

    // The workers have stopped: changes they made from another thread that have
    // not reached the window yet are dropped, so none lands after the
    // disconnected states are set.
    virtual void discardWorkerChanges() = 0;

    // Sends WM_CLOSE_HOST to the view's close target.
    virtual void closeHost() = 0;
};

} // namespace viewer
