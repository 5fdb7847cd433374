#pragma once

#include "viewer/control/FullScreenVideo.h"
#include "viewer/control/RecordingIndicator.h"
#include "viewer/control/VideoCapture.h"
#include "viewer/session/ViewerKeyboard.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QKeyEvent;
class QMenu;

namespace platform {
class Window;
}

namespace viewer {

// What the operator can do on the video besides the recorder's own keys:
// snapshot, clip recording with its indicator, full screen, and the keyboard.
// All of it is reachable from the video's context menu and from the keys:
//   S snapshot, R clip on/off, F11 or a double click full screen, Escape back,
//   and the keys of ViewerKeyboard (arrows and + / - in PTZ mode, digits for
//   cameras 1-9 and 0 for 10, Ctrl+1 to Ctrl+6 for 11-16, Space pause in playback).
// GUI thread.
class VideoArea final : public QObject {
    Q_OBJECT
public:
    struct Links {
        QWidget& view;
        QWidget* surface;               // the display's widget, a child of the view
        QPoint indicatorCentre;         // where "REC" shows in the view (off the picture)
        platform::Window& window;       // the view's message window
        ViewerSession& session;
        MediaPipeline& media;
        std::function<std::string()> site;
        std::function<QString(std::string_view key)> caption;  // menu texts
    };

    VideoArea(Links links, CaptureSettingsFile settings, QObject* parent = nullptr);
    ~VideoArea() override;

    // A key of the view (or of the full-screen window); true when taken.
    bool keyEvent(QKeyEvent* event, bool pressed);
    // WM_TIMER of the view; true when it was the keyboard's repeat.
    bool timer(std::uint32_t id);
    // The keys went elsewhere: a held PTZ key is released.
    void focusLost();

    void toggleFullScreen();
    bool fullScreen() const { return m_fullScreen && m_fullScreen->active(); }
    // The menu of the video at `globalPos` (runs until it closes).
    void showMenu(const QPoint& globalPos);
    // The menu as it would show now; the caller owns it.
    QMenu* createMenu(QWidget* parent);

    VideoCapture& capture() { return *m_capture; }
    ViewerKeyboard& keyboard() { return *m_keyboard; }
    FullScreenVideo* fullScreenWindow() const { return m_fullScreen.get(); }
    QWidget* surface() const { return m_surface.data(); }
    bool indicatorShown() const { return m_indicator->isVisible(); }
    RecordingIndicator& indicator() { return *m_indicator; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::optional<KeyStroke> strokeOf(const QKeyEvent& event);
    bool extrasKey(QKeyEvent* event);
    void chooseFolder(bool snapshots);
    void setClipLimit(std::uint64_t megabytes);
    void showRecording(bool recording);
    // Puts "REC" where the video is shown now, visible while a clip is recorded.
    void placeIndicator();

    Links m_links;
    QPointer<QWidget> m_surface;
    std::unique_ptr<VideoCapture> m_capture;
    std::unique_ptr<ViewerKeyboard> m_keyboard;
    std::unique_ptr<FullScreenVideo> m_fullScreen;
    RecordingIndicator* m_indicator = nullptr;  // a child of the view or of the full-screen window
};

} // namespace viewer
