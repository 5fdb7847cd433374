#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace platform {
class Window;
}

namespace vordel::launcher {

struct SkinButtonPictures;

// The launcher's four-state bitmap button: it draws the picture of its
// state (normal, pressed, pointer over) and tells its notify window when the
// pointer enters (WM_BUTTON_HOVER) and leaves (WM_BUTTON_LEAVE) it, with its
// control ID. It never takes the keyboard focus, so Enter, Escape and Space
// cannot press it.
class CBmpButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum DrawState { Normal = 0, Pressed = 1, Over = 2, Fourth = 3 };

    CBmpButton(int controlId, QWidget* parent);

    // Pressed, over and fourth fall back to the normal picture when missing.
    void setBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& over, const QPixmap& fourth);
    // The skin's four pictures (normal, over, pressed, fourth) by their meaning.
    void setSkinBitmaps(const SkinButtonPictures& pictures);
    void setNotifyWindow(platform::Window* window) { m_notify = window; }

    int controlId() const { return m_controlId; }
    DrawState drawState() const { return m_state; }
    bool hovering() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setDrawState(DrawState state);
    void notify(std::uint32_t message);

    int m_controlId;
    std::array<QPixmap, 4> m_bitmaps;  // by DrawState
    DrawState m_state = Normal;
    bool m_pressed = false;
    bool m_hover = false;
    platform::Window* m_notify = nullptr;
};

} // namespace vordel::launcher
