#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zazviewer {

class HostWindow;

// One smoke run of the host: started once, it looks at the host every 100 ms
// until it knows the outcome, then emits finished() with 0 (the screenshot
// was saved) or non-zero, and says why in message().
class SmokeRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;

    SmokeRun(HostWindow& host, QString screenshotFile, int timeoutSec);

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
    // Saves the whole host window to the screenshot file; on failure the run fails.
    bool saveScreenshot();
    bool timedOut() const { return m_clock.elapsed() >= m_timeoutMs; }

    HostWindow& m_host;
    const QString m_file;
    const int m_timeoutMs;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_exitCode = -1;
    QString m_message;
};

} // namespace zazviewer
