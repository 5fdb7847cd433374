// The viewer's keyboard: key to posted view message or sent recorder key,
// with PTZ mode on and off, and the held PTZ key through the real session.
#include "tests/viewer/session/SessionFixture.h"

#include "viewer/session/ViewerKeyboard.h"

#include <gtest/gtest.h>

namespace viewer::test {
namespace {

namespace msg = vordel::msg;

// Turns a posted message into text such as "down 20044" so that expected sequences compare as
// plain strings.
std::string posted(std::uint32_t id, platform::WParam wParam)
{
    const char* name = id == msg::UM_BUTTON_DOWN ? "down" : id == msg::UM_BUTTON_UP ? "up" : id == msg::UM_BUTTON_CLICK ? "click" : "other";
    return std::string(name) + " " + std::to_string(wParam);
}

std::string sentKey(std::uint16_t code)
{
    char text[16];
    // "key 0x" plus four hex digits and the terminator fit in 16 bytes; code 0x0303 prints as "key
    // 0x0303".
    std::snprintf(text, sizeof text, "key 0x%04X", code);
    return text;
}

// A keyboard on a TestWindow: what it posts and sends, in order.
class KeyboardTable : public ::testing::Test {
protected:
    KeyboardTable()
    {
        // Every message posted to the window is recorded and answered with 0.
        window.setHandler([this](const platform::Message& m) {
            out.push_back(posted(m.id, m.wParam));
            return platform::LResult{0};
        });
    }

    // Presses and releases `stroke`; returns what came out.
    std::vector<std::string> strike(const KeyStroke& stroke, bool* taken = nullptr)
    {
        // Sent keys are recorded at once by the send callback, while posted messages reach out
        // only when the window is pumped.
        out.clear();
        const bool pressed = keyboard.press(stroke);
        // A non-repeat release, so each strike is a full press and release.
        keyboard.release(stroke.key, false);
        window.pump();
        if (taken)
            *taken = pressed;
        return out;
    }

    platform::TestWindow window;
    // The fields are, in order: logged in, PTZ mode, key lock, rights 6, 16 channels and recorder
    // mode 0, as the session test builds the same struct from the session's getters.
    KeyboardState state{true, false, false, 6, 16, 0};
    std::vector<std::string> out;
    // The state lambda is read on each press, so tests can change state between strikes. The send
    // callback always reports success.
    ViewerKeyboard keyboard{window, [this] { return state; }, [this](std::uint16_t code) {
                                out.push_back(sentKey(code));
                                return true;
                            }};
};

TEST_F(KeyboardTable, KeysGiveTheCommandsOfTheButtonsTheyStandFor)
{
    struct Case {
        const char* what;
        bool ptzMode;
        int recorderMode;
        KeyStroke stroke;
        std::vector<std::string> expected;
    };
    // Recorder mode 8 is PTZ mode, 1 play, 2 menu, 3 sequence and 0 live, matching the mode texts
    // in the session tests. Camera n sends 0x03nn (16 gives 0x0310) except in sequence and menu
    // mode, and Pause sends 0x0204 only in play mode.
    const std::vector<Case> cases = {
        {"up in PTZ mode", true, 8, {ViewerKey::Up}, {"down 20044", "up 20044"}},
        {"right in PTZ mode", true, 8, {ViewerKey::Right}, {"down 20052", "up 20052"}},
        {"down in PTZ mode", true, 8, {ViewerKey::Down}, {"down 20060", "up 20060"}},
        {"left in PTZ mode", true, 8, {ViewerKey::Left}, {"down 20068", "up 20068"}},
        {"+ in PTZ mode", true, 8, {ViewerKey::ZoomIn}, {"down 20040", "up 20040"}},
        {"- in PTZ mode", true, 8, {ViewerKey::ZoomOut}, {"down 20036", "up 20036"}},
        {"up, PTZ mode off", false, 0, {ViewerKey::Up}, {}},
        {"+, PTZ mode off", false, 0, {ViewerKey::ZoomIn}, {}},
        {"camera 3 live", false, 0, {ViewerKey::Camera, 3}, {"key 0x0303"}},
        {"camera 3 in PTZ mode", true, 8, {ViewerKey::Camera, 3}, {"key 0x0303"}},
        {"camera 16 live", false, 0, {ViewerKey::Camera, 16}, {"key 0x0310"}},
        {"camera 2 in sequence mode", false, 3, {ViewerKey::Camera, 2}, {}},
        {"camera 2 in menu mode", false, 2, {ViewerKey::Camera, 2}, {}},
        {"space in play mode", false, 1, {ViewerKey::Pause}, {"key 0x0204"}},
        {"space live", false, 0, {ViewerKey::Pause}, {}},
    };
    for (const Case& c : cases) {
        state.ptzMode = c.ptzMode;
        state.recorderMode = c.recorderMode;
        bool taken = false;
        EXPECT_EQ(strike(c.stroke, &taken), c.expected) << c.what;
        // press must report the key as taken exactly when it produced a post or a send.
        EXPECT_EQ(taken, !c.expected.empty()) << c.what;
    }
}

TEST_F(KeyboardTable, CamerasFollowTheChannelCountAsTheKeyPanelDoes)
{
    state.channelCount = 4;
    // With four channels, camera 4 is accepted and camera 5 is dropped.
    EXPECT_EQ(strike({ViewerKey::Camera, 4}), std::vector<std::string>{"key 0x0304"});
    EXPECT_TRUE(strike({ViewerKey::Camera, 5}).empty());
    state.recorderMode = 15;  // DID mode enables every channel key
    EXPECT_EQ(strike({ViewerKey::Camera, 9}), std::vector<std::string>{"key 0x0309"});
}

TEST_F(KeyboardTable, NothingWithoutLoginControlRightOrWhileKeyLocked)
{
    state.ptzMode = true;
    state.recorderMode = 8;
    const KeyboardState allowed = state;
    // Each variant breaks one condition from an otherwise allowed state, so any one of them alone
    // must block both PTZ and camera keys.
    for (int variant = 0; variant < 3; ++variant) {
        state = allowed;
        if (variant == 0)
            state.loggedIn = false;
        else if (variant == 1)
            state.keyLock = true;
        else
            state.rights = 2;  // search only
        EXPECT_TRUE(strike({ViewerKey::Up}).empty()) << variant;
        EXPECT_TRUE(strike({ViewerKey::Camera, 1}).empty()) << variant;
    }
}

TEST_F(KeyboardTable, AHeldKeyRepeatsEvery500msLikeTheButtonsAndTheKeyboardsOwnRepeatIsIgnored)
{
    state.ptzMode = true;
    // The press posts the down message and starts the repeat timer with a 500 ms period.
    ASSERT_TRUE(keyboard.press({ViewerKey::Left}));
    EXPECT_TRUE(window.timerActive(ViewerKeyboard::kRepeatTimerId));
    EXPECT_EQ(window.timerPeriod(ViewerKeyboard::kRepeatTimerId), 500u);
    EXPECT_TRUE(keyboard.press({ViewerKey::Left, 0, true}));   // repeat press: swallowed
    EXPECT_FALSE(keyboard.release(ViewerKey::Left, true));    // repeat release: not the end
    // Each tick of the repeat timer's id posts a click, while any other id is refused.
    EXPECT_TRUE(keyboard.timer(ViewerKeyboard::kRepeatTimerId));
    EXPECT_TRUE(keyboard.timer(ViewerKeyboard::kRepeatTimerId));
    EXPECT_FALSE(keyboard.timer(ViewerKeyboard::kRepeatTimerId + 1));
    // The real release posts the up message and kills the timer. The pump afterwards shows down,
    // two clicks, up, in that order.
    EXPECT_TRUE(keyboard.release(ViewerKey::Left, false));
    EXPECT_FALSE(window.timerActive(ViewerKeyboard::kRepeatTimerId));
    window.pump();
    EXPECT_EQ(out, (std::vector<std::string>{"down 20068", "click 20068", "click 20068", "up 20068"}));
}

TEST_F(KeyboardTable, ASecondKeyOrLostFocusReleasesTheHeldOne)
{
    state.ptzMode = true;
    keyboard.press({ViewerKey::Up});
    // Pressing a second key posts the held key's up before its own down.
    keyboard.press({ViewerKey::ZoomIn});
    EXPECT_FALSE(keyboard.release(ViewerKey::Up, false));  // already released by the zoom key
    keyboard.releaseAll();
    // The second releaseAll finds nothing held, so only one up message is posted for ZoomIn.
    keyboard.releaseAll();
    window.pump();
    EXPECT_EQ(out, (std::vector<std::string>{"down 20044", "up 20044", "down 20040", "up 20040"}));
}

// Through the session: the posted messages become the PTZ packets the buttons send.
using KeyboardThroughSession = SessionFixture;

TEST_F(KeyboardThroughSession, HeldArrowMovesThePtzCameraAndReleaseStopsIt)
{
    login();
    click(button::PtzMode);
    ui.channel = 3;
    // Here the keyboard reads its state live from the session that has just been logged in and put
    // into PTZ mode.
    ViewerKeyboard keyboard(window, [this] {
        return KeyboardState{true, session->ptzMode(), session->keyLockOn(), session->rightsFlags(),
                             session->channelCount(), session->lastMode()};
    }, [this](std::uint16_t code) { return session->sendKey(code); });
    link.clearSent();

    ASSERT_TRUE(keyboard.press({ViewerKey::Right}));
    // The pump delivers the down message to the session, which only queues the PTZ command; the
    // bulk payload after it carries the command out.
    window.pump();
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(100, 0));
    keyboard.release(ViewerKey::Right, false);
    window.pump();
    bulk(packet::StreamInfo, std::vector<std::uint8_t>(100, 0));

    // One move and one stop, each sent only after its bulk.
    const auto ptz = link.sentOfType(packet::PtzAction);
    ASSERT_EQ(ptz.size(), 2u);
    EXPECT_EQ(ptz[0].u32(0), 2u);   // camera 3, 0-based
    EXPECT_EQ(ptz[0].u32(4), 2u);   // right
    EXPECT_EQ(ptz[1].u32(4), 22u);  // stop
}

} // namespace
} // namespace viewer::test
