#pragma once

#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace viewer {

// The keys of the operator's keyboard the viewer answers while the video has
// the focus (the toolkit's key codes are mapped onto these by the view).
enum class ViewerKey {
    Left,
    Up,
    Right,
    Down,
    ZoomIn,   // '+'
    ZoomOut,  // '-'
    Pause,    // Space
    Camera,   // a digit: the camera of KeyStroke::camera
};

struct KeyStroke {
    ViewerKey key = ViewerKey::Camera;
    int camera = 0;            // 1 to 16 for ViewerKey::Camera
    bool autoRepeat = false;   // the keyboard's own repeat of a held key
};

// What the keyboard looks at before it acts.
struct KeyboardState {
    bool loggedIn = false;
    bool ptzMode = false;
    bool keyLock = false;
    std::uint32_t rights = 0;        // RightsFlags of the login reply
    std::uint32_t channelCount = 16;
    int recorderMode = -1;           // the last RecorderMode reported, -1 before any frame
};

// The viewer's keyboard: the same commands the view's buttons and the key
// panels give, and nothing the operator could not click.
//  - In PTZ mode the arrow keys and '+' / '-' hold a PTZ button as the mouse
//    does: UM_BUTTON_DOWN on press, UM_BUTTON_CLICK every 500 ms while held
//    (the buttons' auto-repeat), UM_BUTTON_UP on release, posted to the view.
//  - A digit sends the channel key of that camera (0x0300 + n) as the key
//    panel does, where the panel would let it: within the recorder's channel
//    count, not in the modes that grey the channel keys out.
//  - Space sends the playback pause key while the recorder plays back.
// Nothing is taken while the key lock is on or without the control right.
// Window thread only.
class ViewerKeyboard {
public:
    static constexpr std::uint32_t kRepeatTimerId = 0x7E20;
    static constexpr std::uint32_t kRepeatPeriodMs = 500;
    static constexpr std::uint16_t kPauseKey = 0x0204;
    static constexpr std::uint16_t kCameraKeyBase = 0x0300;

    using StateSource = std::function<KeyboardState()>;
    using KeySender = std::function<bool(std::uint16_t code)>;

    ViewerKeyboard(platform::Window& view, StateSource state, KeySender sendKey);
    ~ViewerKeyboard();
    ViewerKeyboard(const ViewerKeyboard&) = delete;
    ViewerKeyboard& operator=(const ViewerKeyboard&) = delete;

    // A key went down; true when the viewer took it.
    bool press(const KeyStroke& stroke);
    // A key came up; true when it ended a held PTZ button.
    bool release(ViewerKey key, bool autoRepeat);
    // WM_TIMER; true when it was the keyboard's repeat.
    bool timer(std::uint32_t id);
    // The focus left the video: a held PTZ button is released.
    void releaseAll();

    // The view button a key holds in PTZ mode (nullopt for the others).
    static std::optional<std::uint32_t> ptzButtonOf(ViewerKey key);
    // Whether the key panel would let camera key `camera` be pressed.
    static bool cameraKeyAllowed(int camera, std::uint32_t channelCount, int recorderMode);

private:
    bool pressPtz(std::uint32_t button);
    void endHold();

    platform::Window& m_view;
    StateSource m_state;
    KeySender m_sendKey;
    std::optional<ViewerKey> m_heldKey;
    std::uint32_t m_heldButton = 0;
};

} // namespace viewer
