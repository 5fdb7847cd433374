#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QScreen;

namespace viewer {

// The video alone on a whole screen: the view's video surface moves into
// this window while it is shown and goes back to its place in the view when
// it leaves. The surface keeps drawing what the display step gives it, as
// large as the screen allows in the proportions it had in the view, centred
// on black. Keys pressed here go to the view's key handler.
class FullScreenVideo final : public QWidget {
    Q_OBJECT
public:
    // Receives each key press and release; true when it was taken.
    using KeyHandler = std::function<bool(QKeyEvent* event, bool pressed)>;

    // `focusLost`: the keys go elsewhere now (a held key will not be released here).
    FullScreenVideo(KeyHandler keys, std::function<void()> focusLost, QWidget* owner);
    ~FullScreenVideo() override;

    // Takes `video` out of its parent and shows it full screen on `screen`
    // (the one the view is on when null).
    void enter(QWidget* video, QScreen* screen = nullptr);
    // Gives the video back to its parent at its old place and hides.
    void leave();
    bool active() const { return !m_video.isNull(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeVideo();

    KeyHandler m_keys;
    std::function<void()> m_focusLost;
    QPointer<QWidget> m_owner;       // the view: its screen and the keys' fallback
    QPointer<QWidget> m_video;       // while full screen
    QPointer<QWidget> m_videoParent;
    QRect m_videoGeometry;
};

} // namespace viewer
