#include "viewer/buttons/ImageButton.h"

#include "common/Messages.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace viewer {

namespace msg = vordel::msg;

namespace {

// Buttons are numbered in creation order across the process ("ImageButton_0001", ...).
std::atomic<unsigned> g_buttonCounter{0};
// The one button of the process that auto-repeats now; owner threads only.
ImageButton* g_repeating = nullptr;

} // namespace

ImageButton::ImageButton()
{
    char name[32];
    std::snprintf(name, sizeof name, "ImageButton_%04u", ++g_buttonCounter);
    m_name = name;
}

ImageButton::~ImageButton()
{
    if (g_repeating == this)
        g_repeating = nullptr;
}

void ImageButton::setAutoRepeat(bool on, std::uint32_t periodMs)
{
    m_autoRepeat = on;
    m_repeatPeriodMs = periodMs;
}

void ImageButton::setBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled)
{
    // A skin may hand out one handle for several states: each distinct handle
    // gets one owner, shared by the states that use it, and is released once.
    const HBITMAP handles[4] = {normal, hover, pressed, disabled};
    std::array<Picture, 4> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = 0; j < i && !pictures[i]; ++j) {
            if (handles[j] == handles[i])
                pictures[i] = pictures[j];
        }
        // A handle this button already owns keeps its owner.
        for (const Picture& owned : m_off) {
            if (!pictures[i] && handles[i] && owned.get() == handles[i])
                pictures[i] = owned;
        }
        if (!pictures[i] && handles[i])
            pictures[i] = Picture(handles[i]);
    }
    m_off = std::move(pictures);
}

void ImageButton::fillOnSetFromOffSet()
{
    m_on = {m_off[Pressed], m_off[Pressed], m_off[Normal], m_off[Pressed]};
}

void ImageButton::postToOwner(std::uint32_t message, platform::WParam wParam, platform::LParam lParam)
{
    if (m_owner)
        m_owner->post(message, wParam, lParam);
}

void ImageButton::postWithRect(std::uint32_t message, platform::WParam wParam)
{
    if (!m_owner)
        return;
    auto rect = std::make_shared<platform::Rect>(m_rect);
    m_owner->post(platform::Message{message, wParam, reinterpret_cast<platform::LParam>(rect.get()), rect});
}

void ImageButton::postRedraw()
{
    postWithRect(msg::UM_BUTTON_REDRAW, reinterpret_cast<platform::WParam>(this));
}

platform::LParam ImageButton::clickLParam() const
{
    return (static_cast<platform::LParam>(m_toggleState ? 1 : 0) << 16) | m_toggleKind;
}

void ImageButton::endPress()
{
    // The mouse no longer reaches a button that is disabled or hidden, so its
    // release would never arrive: end the press here as leaving it would, or
    // an auto-repeat key would keep clicking.
    if (m_state != Pressed)
        return;
    if (m_autoRepeat) {
        stopRepeat();
        postToOwner(msg::UM_BUTTON_REPEAT_END, m_id, 0);
    }
    postToOwner(msg::UM_BUTTON_UP, m_id, 0);
}

void ImageButton::enable(bool on)
{
    const bool newEnabled = on;
    const std::uint32_t newState = on ? Normal : Disabled;
    if (m_enabled == newEnabled && m_state == newState)
        return;
    endPress();
    m_enabled = newEnabled;
    m_state = newState;
    postRedraw();
}

void ImageButton::show(bool on)
{
    if (m_visible == on)
        return;
    if (!on && m_state == Pressed) {
        endPress();
        m_state = Normal;
    }
    m_visible = on;
    postRedraw();
}

void ImageButton::setToggleState(bool on)
{
    if (m_toggleState == on)
        return;
    m_toggleState = on;
    postRedraw();
}

void ImageButton::stopRepeat()
{
    if (m_owner)
        m_owner->killTimer(m_id);
    // Only the repeating button itself forgets the shared slot. Every button of
    // a window gets the release, the repeating one included, so within one
    // window this ends the repeat just as clearing the slot on any release
    // would; but the slot is shared by all windows of the process (two viewers
    // in one host), and a release in one must not orphan the other's repeat,
    // whose timer would then tick with no button to click.
    if (g_repeating == this)
        g_repeating = nullptr;
}

bool ImageButton::pointerDown(std::int32_t x, std::int32_t y, bool suppressed, platform::Bitmap* target)
{
    if (!m_enabled || !m_visible || suppressed)
        return false;
    bool changed = false;
    if (m_rect.contains(x, y)) {
        if (m_state == Pressed)
            return false;
        m_state = Pressed;
        if (m_autoRepeat) {
            g_repeating = this;
            if (m_owner)
                m_owner->startTimer(m_id, m_repeatPeriodMs);
        }
        postToOwner(msg::UM_BUTTON_DOWN, m_id, 0);
        changed = true;
    } else if (m_state != Normal) {
        m_state = Normal;
        changed = true;
    }
    if (changed)
        draw(target);
    return changed;
}

bool ImageButton::pointerUp(std::int32_t x, std::int32_t y, bool suppressed, platform::Bitmap* target)
{
    if (!m_enabled || !m_visible)
        return false;
    if (m_autoRepeat)
        stopRepeat();
    if (suppressed)
        return false;
    bool changed = false;
    if (m_rect.contains(x, y)) {
        if (m_state == Hover)
            return false;
        if (m_state == Pressed) {
            if (m_toggleKind == 1)
                m_toggleState = !m_toggleState;
            if (m_autoRepeat)
                postToOwner(msg::UM_BUTTON_REPEAT_END, m_id, 0);
            else
                postToOwner(msg::UM_BUTTON_CLICK, m_id, clickLParam());
            postToOwner(msg::UM_BUTTON_UP, m_id, 0);
        }
        m_state = Hover;
        changed = true;
    } else if (m_state != Normal) {
        m_state = Normal;
        changed = true;
    }
    if (changed)
        draw(target);
    return changed;
}

bool ImageButton::pointerMove(std::int32_t x, std::int32_t y, bool leftButtonUp, platform::Bitmap* target)
{
    if (!m_enabled || !m_visible)
        return false;
    const bool inside = m_rect.contains(x, y);
    if (m_autoRepeat && m_state == Pressed && !inside) {
        stopRepeat();
        postToOwner(msg::UM_BUTTON_REPEAT_END, m_id, 0);
    }
    bool changed = false;
    if (leftButtonUp) {
        if (inside && m_state != Hover) {
            m_state = Hover;
            changed = true;
        } else if (!inside && m_state != Normal) {
            m_state = Normal;
            changed = true;
        }
    } else if (inside) {
        if (m_state != Hover && m_state != Pressed) {
            m_state = Hover;
            changed = true;
        }
    } else if (m_state != Normal) {
        if (m_state == Pressed)
            postToOwner(msg::UM_BUTTON_UP, m_id, 0);
        m_state = Normal;
        changed = true;
    }
    if (changed)
        draw(target);
    return changed;
}

const platform::Bitmap* ImageButton::pictureForState() const
{
    const auto& set = (m_toggleKind == 1 && m_toggleState) ? m_on : m_off;
    switch (m_state) {
    case Normal:
    case Hover:
    case Pressed:
        return set[m_state].get();
    case Disabled:
        return set[Disabled] ? set[Disabled].get() : set[Normal].get();
    default:
        return nullptr;
    }
}

void ImageButton::draw(platform::Bitmap* target)
{
    const platform::Bitmap* picture = pictureForState();
    if (!picture)
        return;
    if (target)
        blit(*picture, *target, m_rect.left, m_rect.top, m_rect.width(), m_rect.height());
    postWithRect(msg::UM_BUTTON_DRAWN, m_id);
}

void ImageButton::onRepeatTimer(std::uint32_t timerId)
{
    ImageButton* button = g_repeating;
    if (!button)
        return;
    if (button->m_autoRepeat) {
        button->postToOwner(msg::UM_BUTTON_CLICK, timerId, button->clickLParam());
    } else {
        button->stopRepeat();
    }
}

ImageButton* ImageButton::repeatingButton()
{
    return g_repeating;
}

void blit(const platform::Bitmap& picture, platform::Bitmap& target, std::int32_t x, std::int32_t y,
          std::int32_t width, std::int32_t height)
{
    const std::int32_t w = std::min({width, picture.width, target.width - x});
    const std::int32_t h = std::min({height, picture.height, target.height - y});
    const std::int32_t startX = std::max(0, -x);
    const std::int32_t startY = std::max(0, -y);
    for (std::int32_t row = startY; row < h; ++row) {
        for (std::int32_t col = startX; col < w; ++col) {
            const std::uint32_t argb = picture.pixel(col, row);
            const std::size_t at = static_cast<std::size_t>(y + row) * static_cast<std::size_t>(target.stride)
                + static_cast<std::size_t>(x + col) * (target.format == platform::Bitmap::Format::Bgr24 ? 3 : 1);
            if (target.format == platform::Bitmap::Format::Bgr24) {
                target.pixels[at] = static_cast<std::uint8_t>(argb);
                target.pixels[at + 1] = static_cast<std::uint8_t>(argb >> 8);
                target.pixels[at + 2] = static_cast<std::uint8_t>(argb >> 16);
            }
        }
    }
}

} // namespace viewer
