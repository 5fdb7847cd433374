#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace viewer {

// A skin-drawn key on an owner window: not a child window but a rectangle of
// the owner's back buffer. It paints itself into that buffer and reports
// presses, clicks and auto-repeat ticks by posting messages to its owner.
// Used only on the owner window's thread.
class ImageButton {
public:
    enum State : std::uint32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    ImageButton();
    ~ImageButton();
    ImageButton(const ImageButton&) = delete;
    ImageButton& operator=(const ImageButton&) = delete;

    // Setup by the owner; these do not post anything.
    void setId(std::uint32_t id) { m_id = id; }
    void setRect(const platform::Rect& rect) { m_rect = rect; }
    void setOwner(platform::Window* owner) { m_owner = owner; }
    void setAutoRepeat(bool on, std::uint32_t periodMs);
    void setToggleKind(std::uint8_t kind) { m_toggleKind = kind; }
    // Takes ownership of the four state pictures (normal, hover, pressed, disabled); any may be null.
    void setBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled);
    // On-set of a toggle: on-normal = pressed, on-hover = pressed, on-pressed = normal, on-disabled = pressed.
    void fillOnSetFromOffSet();
    void setNext(ImageButton* next) { m_next = next; }

    // Setters that post UM_BUTTON_REDRAW to the owner when a drawn property changes.
    // enable() or hiding on a pressed button ends the press (UM_BUTTON_REPEAT_END for
    // an auto-repeat key, then UM_BUTTON_UP): its release would no longer be a click.
    void enable(bool on);
    void show(bool on);
    void setToggleState(bool on);

    // Mouse entry points in the owner's client coordinates; each returns
    // whether this button changed. `target` is the owner's back buffer.
    bool pointerDown(std::int32_t x, std::int32_t y, bool suppressed, platform::Bitmap* target);
    bool pointerUp(std::int32_t x, std::int32_t y, bool suppressed, platform::Bitmap* target);
    bool pointerMove(std::int32_t x, std::int32_t y, bool leftButtonUp, platform::Bitmap* target);

    // Paints the picture for the current state into `target` and posts UM_BUTTON_DRAWN.
    void draw(platform::Bitmap* target);

    // The owner's WM_TIMER handler calls this for every timer tick.
    static void onRepeatTimer(std::uint32_t timerId);
    // The button that is auto-repeating now, if any (one per process).
    static ImageButton* repeatingButton();

    std::uint32_t id() const { return m_id; }
    const platform::Rect& rect() const { return m_rect; }
    bool enabled() const { return m_enabled; }
    bool visible() const { return m_visible; }
    bool autoRepeat() const { return m_autoRepeat; }
    std::uint8_t toggleKind() const { return m_toggleKind; }
    bool toggleState() const { return m_toggleState; }
    std::uint32_t state() const { return m_state; }
    std::uint32_t repeatPeriod() const { return m_repeatPeriodMs; }
    ImageButton* next() const { return m_next; }
    const std::string& name() const { return m_name; }

private:
    using Picture = std::shared_ptr<const platform::Bitmap>;

    void postRedraw();
    void postToOwner(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);
    void postWithRect(std::uint32_t message, platform::WParam wParam);
    platform::LParam clickLParam() const;
    void stopRepeat();
    // Ends a press that the mouse can no longer finish (posts as leaving the button).
    void endPress();
    const platform::Bitmap* pictureForState() const;

    std::uint32_t m_id = 0xFFFFFFFFu;
    bool m_enabled = false;
    bool m_visible = false;
    bool m_autoRepeat = false;
    std::uint8_t m_toggleKind = 0;
    bool m_toggleState = false;
    std::uint32_t m_repeatPeriodMs = 0;
    std::uint32_t m_state = Normal;
    platform::Rect m_rect;
    std::array<Picture, 4> m_off;
    std::array<Picture, 4> m_on;
    platform::Window* m_owner = nullptr;
    ImageButton* m_next = nullptr;
    std::string m_name;
};

// Copies `picture` into `target` at (x, y), clipped to both; formats are
// converted to the target's (the back buffer is 24-bit).
void blit(const platform::Bitmap& picture, platform::Bitmap& target, std::int32_t x, std::int32_t y,
          std::int32_t width, std::int32_t height);

} // namespace viewer
