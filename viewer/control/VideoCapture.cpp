/*
 * Saves snapshots of the shown picture and records clips of the received stream, and reports each
 * outcome as a caption line among the session's diagnostics. The clip exporter is the media
 * pipeline's stream tap for this object's whole life. Its events are raised on the writer's thread
 * and queued back to the GUI thread before onClipEvent handles them. The operator's folders and
 * size limit are loaded from the settings file at construction and written back on every
 * setChoices.
 */
#include "viewer/control/VideoCapture.h"

#include "viewer/media/MediaPipeline.h"
#include "viewer/media/capture/CaptureFiles.h"
#include "viewer/media/capture/Snapshot.h"
#include "viewer/session/ViewerSession.h"

#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>

namespace viewer {

namespace {

namespace capture = vordel::capture;

// Falls back to the home folder when Qt reports no writable location of that kind.
std::filesystem::path standardFolder(QStandardPaths::StandardLocation location)
{
    QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return std::filesystem::path(folder.toStdString());
}

std::string fileName(const std::filesystem::path& path)
{
    return path.filename().string();
}

} // namespace

// Members are initialised in declaration order, so the settings file exists before the choices are
// loaded from it with defaultChoices() passed to load, and the exporter exists before the body
// installs it as the tap.
VideoCapture::VideoCapture(Links links, CaptureSettingsFile settings, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_settings(std::move(settings))
    , m_choices(m_settings.load(defaultChoices()))
    , m_export([self = QPointer<VideoCapture>(this)](const capture::ClipEvent& event) {
        // From the clip writer's thread to the GUI thread; dropped once the capture is gone.
        QMetaObject::invokeMethod(
            self.data(),
            [self, event] {
                if (self)
                    self->onClipEvent(event);
            },
            Qt::QueuedConnection);
    })
{
    // The exporter sees the stream from here on; the destructor removes the tap before the
    // exporter member is destroyed.
    m_links.media.setStreamTap(&m_export);
}

VideoCapture::~VideoCapture()
{
    m_links.media.setStreamTap(nullptr);
}

CaptureChoices VideoCapture::defaultChoices()
{
    CaptureChoices choices;
    choices.snapshotFolder = standardFolder(QStandardPaths::PicturesLocation);
    choices.clipFolder = standardFolder(QStandardPaths::MoviesLocation);
    return choices;
}

void VideoCapture::setChoices(const CaptureChoices& choices)
{
    m_choices = choices;
    m_settings.save(m_choices);
}

bool VideoCapture::canSnapshot() const
{
    // A snapshot needs only a picture currently shown; the session's state does not matter.
    return m_links.media.shownPicture().has_value();
}

bool VideoCapture::canRecord() const
{
    // While a clip runs this stays true, so the toggle can still stop it after the session has
    // left the logged-in state.
    return recording() || m_links.session.state() == SessionState::LoggedIn;
}

void VideoCapture::takeSnapshot()
{
    const auto picture = m_links.media.shownPicture();
    if (!picture) {
        addLine("NO PICTURE TO SAVE");
        return;
    }
    const auto status = FrameStatusBlock::decode(picture->status);
    const DisplayDateTime shown = m_links.session.toDisplayTime(status->clock);
    const capture::SnapshotResult saved =
        capture::saveSnapshot(*picture, m_choices.snapshotFolder, m_links.site(), shown);
    // An empty path marks a failed save; only then is the error text shown.
    if (saved.path.empty())
        addLine("SNAPSHOT FAILED", saved.error);
    else
        addLine("SNAPSHOT SAVED", fileName(saved.path));
}

void VideoCapture::toggleClip()
{
    // Stopping reports the change at once; the clip's saved or error lines follow later through
    // onClipEvent.
    if (recording()) {
        m_export.stop();
        emit recordingChanged(false);
        return;
    }
    if (!canRecord())
        return;
    capture::ClipSettings settings;
    settings.folder = m_choices.clipFolder;
    // For example, a limit of 100 gives 100 × 1024 × 1024 = 104857600 bytes.
    settings.sizeLimitBytes = m_choices.clipLimitMb * 1024 * 1024;
    // The name is made on the writer's thread from the first frame; the time
    // conversion may be called from any thread.
    ViewerSession* session = &m_links.session;
    // The site is copied and the session is held by pointer, so the stem callback does not reach
    // back into this object from the writer's thread.
    const std::string site = m_links.site();
    const bool started = m_export.start(settings, [session, site](const FrameStatusBlock& status) {
        return capture::captureStem(site, status, session->toDisplayTime(status.clock));
    });
    // A refused start leaves the state unchanged and emits nothing.
    if (started)
        emit recordingChanged(true);
}

void VideoCapture::onClipEvent(const capture::ClipEvent& event)
{
    if (event.kind == capture::ClipEvent::Kind::Started) {
        addLine("CLIP RECORDING", fileName(event.path));
        return;
    }
    // An ending event can add up to three lines: the size limit, the saved file and an error,
    // captioned by whether any file was kept.
    if (event.end == capture::ClipEnd::SizeLimit)
        addLine("CLIP SIZE LIMIT REACHED");
    if (!event.path.empty())
        addLine("CLIP SAVED", fileName(event.path));
    if (!event.error.empty())
        addLine(event.path.empty() ? "CLIP NOT SAVED" : "CLIP ERROR", event.error);
    // Re-reads the exporter's state instead of assuming it has stopped.
    emit recordingChanged(recording());
}

void VideoCapture::addLine(std::string_view caption, const std::string& detail)
{
    // The caption file may translate the fixed part; names and reasons stay as they are.
    std::string line = m_links.session.captions().lookup("VIEW", caption);
    // An empty detail leaves the translated caption alone, with no trailing space.
    if (!detail.empty())
        line += " " + detail;
    m_links.session.addDiagnostic(line);
}

} // namespace viewer
