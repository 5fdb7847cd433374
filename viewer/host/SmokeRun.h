#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zazviewer {

// One smoke run: started once, it looks at the window holding a control (this
// host program's or the launcher's tool host) every 100 ms until it knows the
// outcome, then emits finished() with 0 (the screenshot was saved) or
// non-zero, and says why in message().
class SmokeRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    // The picture to save; empty: the whole host window.
    using Screenshot = std::function<QImage()>;

    SmokeRun(QWidget& host, QString screenshotFile, int timeoutSec, Screenshot screenshot = {});

    void start();
    int exitCode() const { return m_exitCode; }
    const QString& message() const { return m_message; }

signals:
    void finished(int exitCode);

protected:
    // One look at the host; calls finish() once the outcome is known.
    virtual void poll() = 0;
    // Records the outcome, stops looking and emits finished().
    void finish(int code, const QString& message);
    // Saves the screenshot (the whole host window unless another picture was
    // asked for); on failure the run fails.
    bool saveScreenshot();
    bool timedOut() const { return m_clock.elapsed() >= m_timeoutMs; }

    QWidget& m_host;
    const QString m_file;
    const int m_timeoutMs;
    const Screenshot m_screenshot;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_exitCode = -1;
    QString m_message;
};

} // namespace zazviewer
