/*
 * Turns key presses into the same view commands as the buttons and key panels: PTZ keys post
 * button down, click and up messages to the view with a 500 ms repeat timer, while digits and
 * Space go out through the key sender. press() reads a fresh KeyboardState through the state
 * source each time. At most one PTZ key is held, kept in m_heldKey with its button, and endHold()
 * releases it.
 */
#include "viewer/session/ViewerKeyboard.h"

#include "common/Messages.h"
#include "viewer/session/FrameStatusBlock.h"

namespace viewer {

namespace {

namespace msg = vordel::msg;

constexpr std::uint32_t kControlRight = 4;
constexpr int kHighestCamera = 16;

} // namespace

ViewerKeyboard::ViewerKeyboard(platform::Window& view, StateSource state, KeySender sendKey)
    : m_view(view), m_state(std::move(state)), m_sendKey(std::move(sendKey))
{
}

ViewerKeyboard::~ViewerKeyboard()
{
    // A held button's timer is stopped here without posting UM_BUTTON_UP.
    if (m_heldKey)
        m_view.killTimer(kRepeatTimerId);
}

std::optional<std::uint32_t> ViewerKeyboard::ptzButtonOf(ViewerKey key)
{
    // The direction pad's up, right, down and left buttons; zoom in and out
    // are the PTZ buttons of actions 10 and 11.
    switch (key) {
    case ViewerKey::Up: return 20044;
    case ViewerKey::Right: return 20052;
    case ViewerKey::Down: return 20060;
    case ViewerKey::Left: return 20068;
    case ViewerKey::ZoomIn: return 20040;
    case ViewerKey::ZoomOut: return 20036;
    default: return std::nullopt;
    }
}

bool ViewerKeyboard::cameraKeyAllowed(int camera, std::uint32_t channelCount, int recorderMode)
{
    if (camera < 1 || camera > kHighestCamera)
        return false;
    switch (static_cast<RecorderMode>(recorderMode)) {
    case RecorderMode::Menu:
    case RecorderMode::Sequence:
    case RecorderMode::Pip:
    case RecorderMode::Search:
    case RecorderMode::Login:
        return false;
    case RecorderMode::Did:
        return true;  // the panel enables every channel key in DID mode
    // Any other mode allows cameras up to the channel count: with 8 channels, camera 9 is refused.
    default:
        return static_cast<std::uint32_t>(camera) <= channelCount;
    }
}

bool ViewerKeyboard::press(const KeyStroke& stroke)
{
    const KeyboardState state = m_state();
    if (!state.loggedIn || state.keyLock || (state.rights & kControlRight) == 0)
        return false;
    if (const auto button = ptzButtonOf(stroke.key)) {
        if (!state.ptzMode)
            return false;
        // The held key repeats through our own timer, at the buttons' pace.
        if (stroke.autoRepeat || m_heldKey == stroke.key)
            return true;
        // Pressing another PTZ key while one is held first posts UM_BUTTON_UP for the old button,
        // then holds the new one.
        endHold();
        m_heldKey = stroke.key;
        return pressPtz(*button);
    }
    // Past the PTZ keys only Pause and Camera remain, so the keyboard's own repeats are taken here
    // without sending anything again.
    if (stroke.autoRepeat)
        return stroke.key == ViewerKey::Pause || stroke.key == ViewerKey::Camera;
    if (stroke.key == ViewerKey::Pause) {
        if (state.recorderMode != static_cast<int>(RecorderMode::Play))
            return false;
        m_sendKey(kPauseKey);
        return true;
    }
    if (!cameraKeyAllowed(stroke.camera, state.channelCount, state.recorderMode))
        return false;
    // The channel key is the base plus the camera number, e.g. camera 3 sends 0x0303.
    m_sendKey(static_cast<std::uint16_t>(kCameraKeyBase + stroke.camera));
    return true;
}

bool ViewerKeyboard::pressPtz(std::uint32_t button)
{
    m_heldButton = button;
    m_view.post(msg::UM_BUTTON_DOWN, button);
    m_view.startTimer(kRepeatTimerId, kRepeatPeriodMs);
    return true;
}

bool ViewerKeyboard::release(ViewerKey key, bool autoRepeat)
{
    if (autoRepeat || m_heldKey != key)
        return false;
    endHold();
    return true;
}

void ViewerKeyboard::releaseAll()
{
    endHold();
}

void ViewerKeyboard::endHold()
{
    if (!m_heldKey)
        return;
    m_heldKey.reset();
    m_view.killTimer(kRepeatTimerId);
    m_view.post(msg::UM_BUTTON_UP, m_heldButton);
}

bool ViewerKeyboard::timer(std::uint32_t id)
{
    if (id != kRepeatTimerId)
        return false;
    // A tick with nothing held only stops the timer; the message still counts as the keyboard's.
    if (m_heldKey)
        m_view.post(msg::UM_BUTTON_CLICK, m_heldButton);
    else
        m_view.killTimer(kRepeatTimerId);
    return true;
}

} // namespace viewer
