#pragma once

#include "viewer/control/CaptureSettingsFile.h"
#include "viewer/media/capture/ClipExport.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace viewer {

class MediaPipeline;
class ViewerSession;

// The operator's snapshots and clips of the video: a snapshot saves the
// picture shown as a PNG file at its decoded size; a clip records the
// received stream into an MP4 file until stopped, the session's end or its
// size limit. Each outcome is a line on the status list. GUI thread.
class VideoCapture final : public QObject {
    Q_OBJECT
public:
    struct Links {
        ViewerSession& session;
        MediaPipeline& media;
        std::function<std::string()> site;  // the recorder's address as the operator typed it
    };

    VideoCapture(Links links, CaptureSettingsFile settings, QObject* parent = nullptr);
    // Ends a clip being recorded (its file is finished) and leaves the stream.
    ~VideoCapture() override;

    // Saves the picture shown; the status list says where, or why not.
    void takeSnapshot();
    bool canSnapshot() const;
    // Starts a clip (from the next key frame) or ends the one being recorded.
    void toggleClip();
    bool recording() const { return m_export.recording(); }
    // Whether a clip can start: the session is logged in.
    bool canRecord() const;

    const CaptureChoices& choices() const { return m_choices; }
    // Keeps the operator's choice for later clips and snapshots (saved at once).
    void setChoices(const CaptureChoices& choices);
    // The folders used until the operator chooses others.
    static CaptureChoices defaultChoices();

    // Waits for the clip writer (tests).
    void waitUntilWritten() { m_export.waitUntilWritten(); }

signals:
    void recordingChanged(bool recording);

private:
    void onClipEvent(const vordel::capture::ClipEvent& event);
    void addLine(std::string_view caption, const std::string& detail = {});

    Links m_links;
    CaptureSettingsFile m_settings;
    CaptureChoices m_choices;
    vordel::capture::ClipExport m_export;
};

} // namespace viewer
