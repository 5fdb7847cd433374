/*
 * Tests ImageButton against a test window that stands in for its owner. The fixture builds a 10 by
 * 10 button at (10, 10) with id 20040, blue normal, green hover and red pressed pictures and no
 * disabled one. Tests drive it with pointer calls and compare, in order, the messages posted to
 * the window with expected lists. Messages wait in the window until drain() pumps it, so each test
 * acts first and checks afterwards. Drawing is checked by reading bytes of a 30 by 30 BGR back
 * buffer, and the free tests cover the owner's drawing helper, shared bitmap handles and generated
 * names.
 */
#include "viewer/buttons/ImageButton.h"
#include "viewer/buttons/ButtonOwner.h"

#include "common/Messages.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace viewer {
namespace {

namespace msg = vordel::msg;

// One recorded message; the defaulted equality lets whole vectors be compared with EXPECT_EQ.
struct Posted {
    std::uint32_t id;
    platform::WParam wParam;
    platform::LParam lParam;
    friend bool operator==(const Posted&, const Posted&) = default;
};

// Builds a 10 by 10 indexed picture in which every pixel is `index`, so it draws as one colour;
// all other palette entries stay opaque black. The pointer is handed to setBitmaps, and the
// shared-handle test below expects the button to release it.
HBITMAP solid(std::uint8_t index, std::uint32_t colour)
{
    auto* bitmap = new platform::Bitmap;
    bitmap->format = platform::Bitmap::Format::Indexed8;
    bitmap->width = bitmap->height = bitmap->stride = 10;
    bitmap->palette.assign(256, 0xFF000000u);
    bitmap->palette[index] = colour;
    bitmap->pixels.assign(100, index);
    return bitmap;
}

// A button on a test window that records the messages the button posts
// (drawing messages are left out unless asked for).
class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drawing messages are kept only when keepDrawing is set, and then with zeroed parameters,
        // because a redraw's wParam carries a button pointer (see the owner test) that differs on
        // every run.
        window.setHandler([this](const platform::Message& m) {
            const bool drawing = m.id == msg::UM_BUTTON_DRAWN || m.id == msg::UM_BUTTON_REDRAW;
            if (!drawing || keepDrawing)
                posted.push_back({m.id, drawing ? 0 : m.wParam, drawing ? 0 : m.lParam});
            return 0;
        });
        button.setId(20040);
        button.setRect({10, 10, 20, 20});
        button.setOwner(&window);
        // The order is normal, hover, pressed, disabled, as the drawing tests read them; the null
        // disabled picture makes a disabled button fall back to normal.
        button.setBitmaps(solid(1, 0xFF0000FFu), solid(2, 0xFF00FF00u), solid(3, 0xFFFF0000u), nullptr);
        button.enable(true);
        button.show(true);
        // Delivers what this setup posted and then discards it, so each test starts from an empty
        // record.
        window.pump();
        posted.clear();
        // 30 by 30 pixels at 3 bytes each gives 90-byte rows; pixel (x, y) starts at y * 90 + x *
        // 3, with blue, green and red at +0, +1 and +2.
        backBuffer.format = platform::Bitmap::Format::Bgr24;
        backBuffer.width = backBuffer.height = 30;
        backBuffer.stride = 90;
        backBuffer.pixels.assign(90 * 30, 0);
    }

    // Pumping lets queued posts reach the handler; the record is then returned and left empty.
    std::vector<Posted> drain()
    {
        window.pump();
        return std::exchange(posted, {});
    }

    // Press and release at one point; the default (15, 15) is the centre of the rect 10..20.
    void click(std::int32_t x = 15, std::int32_t y = 15)
    {
        button.pointerDown(x, y, false, &backBuffer);
        button.pointerUp(x, y, false, &backBuffer);
    }

    platform::TestWindow window;
    ImageButton button;
    platform::Bitmap backBuffer;
    std::vector<Posted> posted;
    bool keepDrawing = false;
};

TEST_F(ImageButtonTest, ToggleClickedTwicePostsOnThenOff)
{
    // Each click posts DOWN, CLICK, UP, with CLICK before UP; the two CLICKs differ only in
    // lParam, 0x10001 and then 0x00001, as the toggle goes on and then off.
    button.setToggleKind(1);
    click();
    click();
    const std::vector<Posted> expected{
        {msg::UM_BUTTON_DOWN, 20040, 0}, {msg::UM_BUTTON_CLICK, 20040, 0x10001}, {msg::UM_BUTTON_UP, 20040, 0},
        {msg::UM_BUTTON_DOWN, 20040, 0}, {msg::UM_BUTTON_CLICK, 20040, 0x00001}, {msg::UM_BUTTON_UP, 20040, 0},
    };
    EXPECT_EQ(drain(), expected);
}

TEST_F(ImageButtonTest, AutoRepeatClicksPerTickAndEndsWithoutClick)
{
    // The timer's id is the button id, and onRepeatTimer receives it as the WM_TIMER wParam.
    button.setAutoRepeat(true, 500);
    button.pointerDown(15, 15, false, &backBuffer);
    EXPECT_EQ(window.timerPeriod(20040), 500u);
    EXPECT_EQ(ImageButton::repeatingButton(), &button);
    // From here each tick is routed to the static onRepeatTimer; the press itself posts no CLICK,
    // so the two ticks account for both CLICKs.
    window.setHandler([this](const platform::Message& m) {
        if (m.id == msg::WM_TIMER)
            ImageButton::onRepeatTimer(static_cast<std::uint32_t>(m.wParam));
        else if (m.id != msg::UM_BUTTON_DRAWN && m.id != msg::UM_BUTTON_REDRAW)
            posted.push_back({m.id, m.wParam, m.lParam});
        return 0;
    });
    window.fireTimer(20040);
    window.fireTimer(20040);
    // The release ends the repeat with REPEAT_END before UP, posts no further CLICK and stops the
    // timer.
    button.pointerUp(15, 15, false, &backBuffer);
    const std::vector<Posted> expected{
        {msg::UM_BUTTON_DOWN, 20040, 0}, {msg::UM_BUTTON_CLICK, 20040, 0}, {msg::UM_BUTTON_CLICK, 20040, 0},
        {msg::UM_BUTTON_REPEAT_END, 20040, 0}, {msg::UM_BUTTON_UP, 20040, 0},
    };
    EXPECT_EQ(drain(), expected);
    EXPECT_FALSE(window.timerActive(20040));
    EXPECT_EQ(ImageButton::repeatingButton(), nullptr);
}

// The owner disables (key lock) or hides an auto-repeat key while it is held:
// the release can no longer reach it, so the press ends at once instead of
// clicking on every tick for ever.
TEST_F(ImageButtonTest, HeldAutoRepeatKeyStopsWhenDisabledOrHidden)
{
    button.setAutoRepeat(true, 500);
    window.setHandler([this](const platform::Message& m) {
        if (m.id == msg::WM_TIMER)
            ImageButton::onRepeatTimer(static_cast<std::uint32_t>(m.wParam));
        else if (m.id != msg::UM_BUTTON_DRAWN && m.id != msg::UM_BUTTON_REDRAW)
            posted.push_back({m.id, m.wParam, m.lParam});
        return 0;
    });
    const std::vector<Posted> expected{
        {msg::UM_BUTTON_DOWN, 20040, 0}, {msg::UM_BUTTON_CLICK, 20040, 0},
        {msg::UM_BUTTON_REPEAT_END, 20040, 0}, {msg::UM_BUTTON_UP, 20040, 0},
    };
    // Round false disables the button and round true hides it; both must stop the timer and clear
    // the repeating button at once.
    for (const bool hide : {false, true}) {
        button.pointerDown(15, 15, false, &backBuffer);
        window.fireTimer(20040);
        if (hide)
            button.show(false);
        else
            button.enable(false);
        EXPECT_FALSE(window.timerActive(20040)) << hide;
        EXPECT_EQ(ImageButton::repeatingButton(), nullptr) << hide;
        // A tick fired after the stop adds no second CLICK: the expected list holds only one.
        window.fireTimer(20040);
        button.pointerUp(15, 15, false, &backBuffer);
        EXPECT_EQ(drain(), expected) << hide;
        // Shown and enabled again, the button is back to Normal; the drain drops what these calls
        // posted, so the next round starts clean.
        button.show(true);
        button.enable(true);
        EXPECT_EQ(button.state(), ImageButton::Normal) << hide;
        drain();
    }
}

TEST_F(ImageButtonTest, DraggingOutOfAPressedButtonPostsUpAndNoClick)
{
    button.pointerDown(15, 15, false, &backBuffer);
    // (25, 25) lies outside the rect 10..20, so the press is dropped: the state is Normal, and the
    // release reports false and posts no CLICK.
    button.pointerMove(25, 25, false, &backBuffer);
    EXPECT_EQ(button.state(), ImageButton::Normal);
    EXPECT_FALSE(button.pointerUp(25, 25, false, &backBuffer));
    const std::vector<Posted> expected{{msg::UM_BUTTON_DOWN, 20040, 0}, {msg::UM_BUTTON_UP, 20040, 0}};
    EXPECT_EQ(drain(), expected);
}

TEST_F(ImageButtonTest, ReenteringWhileHeldShowsHoverSoReleaseIsNoClick)
{
    button.pointerDown(15, 15, false, &backBuffer);
    button.pointerMove(25, 25, false, &backBuffer);
    // Back inside while the pointer is still held, the button shows Hover rather than pressed, and
    // a release from Hover posts no CLICK.
    button.pointerMove(15, 15, false, &backBuffer);
    EXPECT_EQ(button.state(), ImageButton::Hover);
    button.pointerUp(15, 15, false, &backBuffer);
    for (const auto& p : drain())
        EXPECT_NE(p.id, msg::UM_BUTTON_CLICK);
}

TEST_F(ImageButtonTest, DisabledButtonIgnoresMouseAndDrawsNormalWhenNoDisabledPicture)
{
    button.enable(false);
    EXPECT_EQ(button.state(), ImageButton::Disabled);
    EXPECT_FALSE(button.pointerDown(15, 15, false, &backBuffer));
    EXPECT_FALSE(button.pointerUp(15, 15, false, &backBuffer));
    EXPECT_FALSE(button.pointerMove(15, 15, true, &backBuffer));
    button.draw(&backBuffer);
    // Pixel (15, 15) starts at 15 * 90 + 15 * 3 = 1395, with blue at +0 and red at +2.
    const std::size_t at = 15 * 90 + 15 * 3;
    EXPECT_EQ(backBuffer.pixels[at + 2], 0x00);  // red of the normal picture (blue)
    EXPECT_EQ(backBuffer.pixels[at], 0xFF);
}

TEST_F(ImageButtonTest, ButtonWithoutOwnerDrawsButPostsNothing)
{
    keepDrawing = true;
    // With no owner the button still changes state and draws, yet nothing reaches the window, even
    // with drawing messages kept.
    button.setOwner(nullptr);
    click();
    button.draw(&backBuffer);
    EXPECT_TRUE(drain().empty());
    // The pointer was last at (15, 15), so after the click the hover picture is drawn; +1 is the
    // green byte.
    EXPECT_EQ(backBuffer.pixels[15 * 90 + 15 * 3 + 1], 0xFF);  // hover picture is green
}

TEST_F(ImageButtonTest, SettersPostRedrawOnlyOnChange)
{
    keepDrawing = true;
    // Only the first call changes anything; the second repeats it, and show(true) and enable(true)
    // repeat what SetUp set, so exactly one REDRAW is expected.
    button.setToggleState(true);
    button.setToggleState(true);
    button.show(true);
    button.enable(true);
    const std::vector<Posted> expected{{msg::UM_BUTTON_REDRAW, 0, 0}};
    EXPECT_EQ(drain(), expected);
}

TEST_F(ImageButtonTest, ToggleOnUsesOnSet)
{
    button.setToggleKind(1);
    button.fillOnSetFromOffSet();
    button.setToggleState(true);
    button.draw(&backBuffer);
    EXPECT_EQ(backBuffer.pixels[15 * 90 + 15 * 3 + 2], 0xFF);  // on-normal = pressed picture (red)
}

TEST_F(ImageButtonTest, OwnerDrawsOnlyItsOwnVisibleButtonsAndShowsDrawnRects)
{
    // The owner's button list: a redrawn button is painted only when its pointer is in this list,
    // and both drawing messages return true whatever the outcome.
    std::vector<std::unique_ptr<ImageButton>> owned;
    ImageButton stranger;
    std::vector<platform::Rect> shown;
    auto showRect = [&](const platform::Rect& rect) { shown.push_back(rect); };
    // A redraw message carries the button pointer in wParam.
    const auto redraw = [](ImageButton* b) {
        return platform::Message{msg::UM_BUTTON_REDRAW, reinterpret_cast<platform::WParam>(b), 0, {}};
    };
    // The test's button is not in the owner's list: its redraw paints nothing.
    EXPECT_TRUE(handleButtonDrawing(redraw(&button), owned, backBuffer, showRect));
    // Byte 1395 is still zero, so nothing was painted.
    EXPECT_EQ(backBuffer.pixels[15 * 90 + 15 * 3], 0);
    EXPECT_TRUE(handleButtonDrawing(redraw(&stranger), owned, backBuffer, showRect));

    // `mine` is enabled but not shown, so the first redraw leaves pixel (5, 5) unpainted; its red
    // byte is 5 * 90 + 5 * 3 + 2 = 467.
    owned.push_back(std::make_unique<ImageButton>());
    auto& mine = *owned.back();
    mine.setRect({0, 0, 10, 10});
    mine.setBitmaps(solid(1, 0xFFFF0000u), nullptr, nullptr, nullptr);
    mine.enable(true);
    EXPECT_TRUE(handleButtonDrawing(redraw(&mine), owned, backBuffer, showRect));
    EXPECT_EQ(backBuffer.pixels[5 * 90 + 5 * 3 + 2], 0);  // hidden: not drawn
    mine.show(true);
    EXPECT_TRUE(handleButtonDrawing(redraw(&mine), owned, backBuffer, showRect));
    EXPECT_EQ(backBuffer.pixels[5 * 90 + 5 * 3 + 2], 0xFF);

    // A DRAWN message carries a rect pointer in lParam, and that rect is handed to showRect.
    platform::Rect drawn{1, 2, 3, 4};
    EXPECT_TRUE(handleButtonDrawing(
        platform::Message{msg::UM_BUTTON_DRAWN, 7, reinterpret_cast<platform::LParam>(&drawn), {}}, owned, backBuffer,
        showRect));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], drawn);
    // Any other message is left to the caller and gives false.
    EXPECT_FALSE(handleButtonDrawing(platform::Message{msg::UM_BUTTON_CLICK, 7, 0, {}}, owned, backBuffer, showRect));
}

// A skin that hands out one handle for several states: every state draws it
// and the button releases it once (ASan and the allocator catch a second free).
TEST(ImageButtonBitmaps, SharedHandleIsOwnedOnce)
{
    // A 10-pixel row needs 30 bytes, but the stride is 32, so rows are padded; pixel (0, 0) is
    // bytes 0..2.
    platform::Bitmap target;
    target.format = platform::Bitmap::Format::Bgr24;
    target.width = target.height = 10;
    target.stride = 32;
    target.pixels.assign(320, 0);
    {
        ImageButton button;
        button.setRect({0, 0, 10, 10});
        HBITMAP shared = solid(1, 0xFF0000FFu);
        // One handle serves as normal, hover and disabled picture; a second call with the same
        // handles and a new green picture must not let the shared handle be freed twice.
        button.setBitmaps(shared, shared, solid(2, 0xFF00FF00u), shared);
        button.setBitmaps(shared, shared, solid(2, 0xFF00FF00u), shared);  // set again: same owner
        button.setToggleKind(1);
        button.fillOnSetFromOffSet();
        button.enable(false);
        button.draw(&target);
        EXPECT_EQ(target.pixels[0], 0xFF);  // disabled entry is the shared picture (blue)
    }
}

TEST(ImageButtonNames, CountUpAcrossTheProcess)
{
    ImageButton a;
    ImageButton b;
    // A name is "ImageButton_" (12 characters) followed by a number; b, made next, has a number
    // one higher, and its 16-character name leaves four digits.
    const int first = std::stoi(a.name().substr(12));
    EXPECT_EQ(a.name().substr(0, 12), "ImageButton_");
    EXPECT_EQ(std::stoi(b.name().substr(12)), first + 1);
    EXPECT_EQ(b.name().size(), 16u);
}

} // namespace
} // namespace viewer
