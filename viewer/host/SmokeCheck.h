#pragma once

#include "viewer/host/SmokeRun.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>

namespace zazviewer {

class HostWindow;

// The smoke run: after the connect command, waits until the viewer shows
// live video (frames handed to the display and a display area that is not
// black), then saves a screenshot of the whole host window. Fails with the
// reason when the login fails, the link drops or no frame comes in time.
class SmokeCheck final : public SmokeRun {
    Q_OBJECT
public:
    static constexpr qulonglong kFramesWanted = 10;

    SmokeCheck(HostWindow& host, QString screenshotFile, int timeoutSec);

    void start() override;

    // True when at least 2 % of the sampled pixels of `image` are not near black.
    static bool showsPicture(const QImage& image);

private:
    void poll();
    void finish(int code, const QString& message);
    QStringList statusItems() const;
    QWidget* view() const;
    QWidget* displaySurface() const;

    HostWindow& m_host;
    QString m_file;
    int m_timeoutMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace zazviewer
