/*
 * Ties the video surface to snapshot and clip capture, the keyboard and full screen. The
 * constructor builds the capture object, a keyboard fed by lambdas that read the session's state
 * and send key codes through it, and a full-screen window whose keys and focus loss come back
 * here. An event filter on the surface turns a left double click into full screen and a context
 * menu request into the video menu. Keys are tried first as extras (F11, Escape, S, R) and
 * otherwise mapped to keyboard strokes; the indicator is re-placed after each full-screen switch
 * and each change in recording.
 */
#include "viewer/control/VideoArea.h"

#include "viewer/session/ViewerSession.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace viewer {

namespace {

// One entry of the clip size limit menu.
struct LimitChoice {
    std::uint64_t megabytes;
    const char* text;
};
// Only the entry equal to the current limit is checked, so a stored limit not in this list leaves
// none checked.
constexpr LimitChoice kLimits[] = {{100, "100 MB"}, {500, "500 MB"}, {1024, "1 GB"}, {2048, "2 GB"}, {4096, "4 GB"}};

constexpr int kHighCameraOffset = 10;  // Ctrl+1 to Ctrl+6: cameras 11 to 16

} // namespace

VideoArea::VideoArea(Links links, CaptureSettingsFile settings, QObject* parent)
    : QObject(parent), m_links(std::move(links)), m_surface(m_links.surface)
{
    m_capture = std::make_unique<VideoCapture>(VideoCapture::Links{m_links.session, m_links.media, m_links.site},
                                               std::move(settings));
    connect(m_capture.get(), &VideoCapture::recordingChanged, this, &VideoArea::showRecording);
    // The lambdas hold the session by reference, so the session must outlive the keyboard.
    ViewerSession& session = m_links.session;
    m_keyboard = std::make_unique<ViewerKeyboard>(
        m_links.window,
        [&session] {
            return KeyboardState{session.state() == SessionState::LoggedIn, session.ptzMode(), session.keyLockOn(),
                                 session.rightsFlags(), session.channelCount(), session.lastMode()};
        },
        [&session](std::uint16_t code) { return session.sendKey(code); });
    // The view is the owner, so its screen is used when entering full screen and it regains focus
    // on leaving.
    m_fullScreen = std::make_unique<FullScreenVideo>(
        [this](QKeyEvent* event, bool pressed) { return keyEvent(event, pressed); }, [this] { focusLost(); },
        &m_links.view);
    if (m_surface)
        m_surface->installEventFilter(this);
    m_indicator = new RecordingIndicator(&m_links.view);
    // Also shows or hides the indicator to match whether a clip is being recorded.
    placeIndicator();
}

VideoArea::~VideoArea()
{
    // The surface goes back to the view before the display library destroys it.
    m_fullScreen->leave();
    if (m_surface)
        m_surface->removeEventFilter(this);
    // Deleting the indicator removes it from whichever parent it has at that moment.
    delete m_indicator;
}

bool VideoArea::eventFilter(QObject* watched, QEvent* event)
{
    // Only the surface's events are handled here; anything else goes to the base filter.
    if (watched != m_surface.data())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleFullScreen();
        // Returning true keeps the surface from also handling the event.
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool VideoArea::keyEvent(QKeyEvent* event, bool pressed)
{
    // Extras act only on a first press, never on auto-repeat or release; a release of F11, S or R
    // then finds no stroke and returns false.
    if (pressed && !event->isAutoRepeat() && extrasKey(event))
        return true;
    const auto stroke = strokeOf(*event);
    if (!stroke)
        return false;
    if (pressed) {
        KeyStroke repeated = *stroke;
        // The repeat flag travels with the stroke so the keyboard can tell a held key from a new
        // press.
        repeated.autoRepeat = event->isAutoRepeat();
        return m_keyboard->press(repeated);
    }
    return m_keyboard->release(stroke->key, event->isAutoRepeat());
}

bool VideoArea::extrasKey(QKeyEvent* event)
{
    // The keypad modifier is dropped so keypad keys count the same as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_F11:
        toggleFullScreen();
        return true;
    case Qt::Key_Escape:
        // Outside full screen Escape is not taken here and finds no stroke either, so it goes
        // unhandled.
        if (!fullScreen())
            return false;
        toggleFullScreen();
        return true;
    case Qt::Key_S:
        // Only a bare S counts; with Shift, Ctrl or any other modifier it is not a snapshot.
        if (modifiers != Qt::NoModifier)
            return false;
        m_capture->takeSnapshot();
        return true;
    case Qt::Key_R:
        if (modifiers != Qt::NoModifier)
            return false;
        m_capture->toggleClip();
        return true;
    default:
        return false;
    }
}

std::optional<KeyStroke> VideoArea::strokeOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Examples: 5 gives camera 5, 0 gives camera 10, Ctrl+3 gives camera 13; Ctrl+7, Ctrl+0,
        // Shift+5 and Alt+5 give no stroke.
        const int digit = key - Qt::Key_0;
        if (modifiers == Qt::ControlModifier)
            return digit >= 1 && digit <= 6 ? std::optional(KeyStroke{ViewerKey::Camera, kHighCameraOffset + digit})
                                            : std::nullopt;
        if (modifiers != Qt::NoModifier)
            return std::nullopt;
        return KeyStroke{ViewerKey::Camera, digit == 0 ? 10 : digit};
    }
    // Shift alone is allowed here, so a + typed with Shift still maps to ZoomIn.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left: return KeyStroke{ViewerKey::Left};
    case Qt::Key_Up: return KeyStroke{ViewerKey::Up};
    case Qt::Key_Right: return KeyStroke{ViewerKey::Right};
    case Qt::Key_Down: return KeyStroke{ViewerKey::Down};
    case Qt::Key_Plus: return KeyStroke{ViewerKey::ZoomIn};
    case Qt::Key_Minus: return KeyStroke{ViewerKey::ZoomOut};
    case Qt::Key_Space: return KeyStroke{ViewerKey::Pause};
    default: return std::nullopt;
    }
}

bool VideoArea::timer(std::uint32_t id)
{
    return m_keyboard->timer(id);
}

void VideoArea::focusLost()
{
    m_keyboard->releaseAll();
}

void VideoArea::toggleFullScreen()
{
    if (fullScreen()) {
        m_fullScreen->leave();
    } else {
        // Held keys are released first, as focus moves to the full-screen window and their
        // releases would not arrive here.
        m_keyboard->releaseAll();
        m_fullScreen->enter(m_surface.data());
    }
    // In either direction the indicator moves to the window that now shows the video.
    placeIndicator();
}

void VideoArea::showRecording(bool)
{
    placeIndicator();
}

void VideoArea::placeIndicator()
{
    // Full screen: the top right corner of the screen; in the view: the title
    // strip above the picture, so no camera title or label is hidden.
    if (fullScreen()) {
        FullScreenVideo* full = m_fullScreen.get();
        const int margin = 8;
        // Centre at (width - half the badge - 8, 8 + half the badge); for example a 60x22 badge on
        // a 1920-wide window sits at (1882, 19).
        m_indicator->placeAt(full, QPoint(full->width() - m_indicator->width() / 2 - margin,
                                          margin + m_indicator->height() / 2));
    } else {
        m_indicator->placeAt(&m_links.view, m_links.indicatorCentre);
    }
    // Visibility is set after placeAt because a reparent there hides the indicator.
    m_indicator->setVisible(m_capture->recording());
}

QMenu* VideoArea::createMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("VideoMenu"));
    const auto text = [this](std::string_view key) { return m_links.caption(key); };

    QAction* snapshot = menu->addAction(text("SNAPSHOT"), this, [this] { m_capture->takeSnapshot(); });
    snapshot->setShortcut(Qt::Key_S);
    // Enabled states and labels reflect the capture state at the moment the menu is built;
    // showMenu builds a new one each time.
    snapshot->setEnabled(m_capture->canSnapshot());
    const bool recording = m_capture->recording();
    QAction* clip = menu->addAction(text(recording ? "STOP CLIP" : "RECORD CLIP"), this,
                                    [this] { m_capture->toggleClip(); });
    clip->setShortcut(Qt::Key_R);
    clip->setEnabled(m_capture->canRecord());

    QMenu* limits = menu->addMenu(text("CLIP SIZE LIMIT"));
    // The group makes the limit entries exclusive, so checking one unchecks the rest.
    auto* group = new QActionGroup(limits);
    for (const LimitChoice& choice : kLimits) {
        QAction* item = limits->addAction(QString::fromLatin1(choice.text), this,
                                          [this, megabytes = choice.megabytes] { setClipLimit(megabytes); });
        item->setCheckable(true);
        item->setChecked(m_capture->choices().clipLimitMb == choice.megabytes);
        group->addAction(item);
    }
    menu->addAction(text("SNAPSHOT FOLDER..."), this, [this] { chooseFolder(true); });
    menu->addAction(text("CLIP FOLDER..."), this, [this] { chooseFolder(false); });
    menu->addSeparator();
    QAction* full = menu->addAction(text("FULL SCREEN"), this, [this] { toggleFullScreen(); });
    full->setCheckable(true);
    full->setChecked(fullScreen());
    full->setShortcut(Qt::Key_F11);
    return menu;
}

void VideoArea::showMenu(const QPoint& globalPos)
{
    // Held keys are released because the menu takes the input while it is open.
    m_keyboard->releaseAll();
    // In full screen the menu is parented to the full-screen window so it shows over it.
    QWidget* parent = fullScreen() ? static_cast<QWidget*>(m_fullScreen.get()) : &m_links.view;
    QMenu* menu = createMenu(parent);
    // exec blocks until the menu closes, and only then is the menu deleted.
    menu->exec(globalPos);
    delete menu;
}

void VideoArea::setClipLimit(std::uint64_t megabytes)
{
    // The choices are copied, one field changed and the whole set handed back, so the other
    // choices stay as they were.
    CaptureChoices choices = m_capture->choices();
    choices.clipLimitMb = megabytes;
    m_capture->setChoices(choices);
}

void VideoArea::chooseFolder(bool snapshots)
{
    CaptureChoices choices = m_capture->choices();
    // A reference into the copy picks which folder the dialog edits and the result replaces.
    std::filesystem::path& folder = snapshots ? choices.snapshotFolder : choices.clipFolder;
    QWidget* parent = fullScreen() ? static_cast<QWidget*>(m_fullScreen.get()) : &m_links.view;
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, m_links.caption(snapshots ? "SNAPSHOT FOLDER..." : "CLIP FOLDER..."),
        QString::fromStdString(folder.string()));
    // A cancelled dialog returns an empty string and nothing changes.
    if (chosen.isEmpty())
        return;
    folder = chosen.toStdString();
    m_capture->setChoices(choices);
}

} // namespace viewer
