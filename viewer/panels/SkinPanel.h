#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class QtWindow;
}

namespace viewer {

class ImageButton;
class PanelHost;

// A skinned popup panel of the view: no frame, the skin background as back
// buffer, image buttons in it, mouse dispatch to the buttons (a press on the
// background drags the panel), and the pinned place below the video area
// when the recorder is of type 3. Subclasses say what a click does.
class SkinPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint8_t kPinnedRecorderType = 3;

    // One button of a panel: resource number, toggle kind, created disabled.
    struct ButtonSetup {
        std::uint32_t id;
        bool toggle = false;
        bool startsDisabled = false;
    };

    // `view` is the owning view widget (position origin); the panel is a
    // top-level tool window over it.
    SkinPanel(QWidget* view, PanelHost& host, std::uint32_t backgroundId);
    ~SkinPanel() override;

    // Moves the panel to its place: the view's client origin on screen plus
    // the background rectangle's left and top, with that rectangle's size.
    void placeOverView();
    // Back to the pinned place when the recorder is of type 3.
    void pin();

    ImageButton* button(std::uint32_t id) const;
    const std::vector<std::unique_ptr<ImageButton>>& buttons() const { return m_buttons; }
    platform::Window& messageWindow();
    const platform::Bitmap& backBuffer() const { return m_back; }

protected:
    // Creates the buttons in order (rectangle and pictures from the skin
    // pack, owner this panel) and draws them into the back buffer.
    void build(const std::vector<ButtonSetup>& setups);
    // A click of one of this panel's buttons (UM_BUTTON_CLICK).
    virtual void onClick(std::uint32_t id) = 0;

    PanelHost& host() { return m_host; }
    const PanelHost& host() const { return m_host; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    platform::LResult onMessage(const platform::Message& message);
    void syncScreen(const platform::Rect& rect);
    QPoint pinnedPosition() const;
    bool pinned() const;

    QWidget* m_view;
    PanelHost& m_host;
    platform::Rect m_rect;
    std::unique_ptr<platform::QtWindow> m_window;
    platform::Bitmap m_back;  // 24-bit back buffer
    QImage m_screen;          // its screen copy
    std::vector<std::unique_ptr<ImageButton>> m_buttons;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace viewer
