#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace zazviewer {

// The smoke run: after the connect command, waits until the viewer shows
// live video (frames handed to the display and a display area that is not
// black), then saves a screenshot (of the whole host window unless another
// picture is asked for). Fails with the reason when the login fails, the
// link drops or no frame comes in time. `host` is the window holding the
// viewer control: this host program's or the launcher's tool host.
class SmokeCheck final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr qulonglong kFramesWanted = 10;

    using Screenshot = std::function<QImage()>;

    SmokeCheck(QWidget& host, QString screenshotFile, int timeoutSec, Screenshot screenshot = {});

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

    QWidget& m_host;
    QString m_file;
    Screenshot m_screenshot;
    int m_timeoutMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_exitCode = -1;
    QString m_message;
};

} // namespace zazviewer
