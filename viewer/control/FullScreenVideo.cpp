/*
 * Moves a video widget into a frameless, black, full-screen top-level window and later back to its
 * old parent and geometry. enter saves the parent and geometry, reparents the widget and fits it;
 * resizeEvent refits it on every size change; leave restores it and hands activation and focus
 * back to the owner. Keys go to the handler first, and losing focus is reported so held keys can
 * be released.
 */
#include "viewer/control/FullScreenVideo.h"

#include <QKeyEvent>
#include <QScreen>
#include <QResizeEvent>

namespace viewer {

FullScreenVideo::FullScreenVideo(KeyHandler keys, std::function<void()> focusLost, QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_keys(std::move(keys))
    , m_focusLost(std::move(focusLost))
    , m_owner(owner)
{
    setObjectName(QStringLiteral("FullScreenVideo"));
    setWindowTitle(QStringLiteral("ZAZ Viewer"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

FullScreenVideo::~FullScreenVideo()
{
    leave();
}

void FullScreenVideo::enter(QWidget* video, QScreen* screen)
{
    // Ignored for a null widget or while already full screen, so the parent and geometry saved by
    // the first enter are never overwritten.
    if (!video || active())
        return;
    m_video = video;
    m_videoParent = video->parentWidget();
    m_videoGeometry = video->geometry();
    video->setParent(this);
    // Fits to the window's current size; the resize that showFullScreen brings refits it to the
    // screen.
    placeVideo();
    video->show();
    if (!screen && m_owner)
        screen = m_owner->screen();
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    showFullScreen();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void FullScreenVideo::leave()
{
    if (!m_video)
        return;
    QWidget* video = m_video.data();
    // Cleared first so active() turns false at once, and a second leave (as from the destructor)
    // does nothing.
    m_video.clear();
    // If the old parent has been destroyed the QPointer is null and the video stays a child of
    // this window.
    if (m_videoParent) {
        video->setParent(m_videoParent);
        video->setGeometry(m_videoGeometry);
        video->show();
    }
    hide();
    if (m_owner) {
        m_owner->activateWindow();
        m_owner->setFocus(Qt::OtherFocusReason);
    }
}

void FullScreenVideo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeVideo();
}

void FullScreenVideo::placeVideo()
{
    // An empty saved geometry gives no proportions to scale, so the video keeps its geometry.
    if (!m_video || m_videoGeometry.isEmpty())
        return;
    // Example: a 640x480 surface on a 1920x1080 screen becomes 1440x1080, placed at x = (1920 -
    // 1440) / 2 = 240, y = 0.
    const QSize fitted = m_videoGeometry.size().scaled(size(), Qt::KeepAspectRatio);
    m_video->setGeometry(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted));
}

void FullScreenVideo::keyPressEvent(QKeyEvent* event)
{
    // Default handling runs only when there is no handler or the handler did not take the key.
    if (!m_keys || !m_keys(event, true))
        QWidget::keyPressEvent(event);
}

void FullScreenVideo::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_keys || !m_keys(event, false))
        QWidget::keyReleaseEvent(event);
}

void FullScreenVideo::focusOutEvent(QFocusEvent* event)
{
    if (m_focusLost)
        m_focusLost();
    QWidget::focusOutEvent(event);
}

} // namespace viewer
