#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zazviewer {

class HostWindow;

// The smoke run: after the connect command, waits until the viewer shows
// live video (frames handed to the display and a display area that is not
// black), then saves a screenshot of the whole host window. Fails with the
// reason when the login fails, the link drops or no frame comes in time.
class SmokeCheck final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr qulonglong kFramesWanted = 10;

    SmokeCheck(HostWindow& host, QString screenshotFile, int timeoutSec);

    void start();
    // 0 when the screenshot was saved; the reason otherwise.
    int exitCode() const { return m_exitCode; }
    const QString& message() const { return m_message; }

    // True when at least 2 % of the sampled pixels of `image` are not near black.
    static bool showsPicture(const QImage& image);

signals:
    void finished(int exitCode);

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
    int m_exitCode = -1;
    QString m_message;
};

} // namespace zazviewer
