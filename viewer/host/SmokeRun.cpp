/*
 * Runs a smoke check on a timer. start() begins a 100 ms poll timer and an elapsed clock, and each
 * tick calls the subclass's poll(). finish() stops the timer, records the outcome and emits
 * finished(). saveScreenshot() turns a failed write into a failed run.
 */
#include "viewer/host/SmokeRun.h"


namespace zazviewer {

SmokeRun::SmokeRun(QWidget& host, QString screenshotFile, int timeoutSec, Screenshot screenshot)
    : m_host(host), m_file(std::move(screenshotFile)), m_timeoutMs(timeoutSec * 1000),
      m_screenshot(std::move(screenshot))
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
}

void SmokeRun::start()
{
    m_clock.start();
    m_timer.start();
}

void SmokeRun::finish(int code, const QString& message)
{
    m_timer.stop();
    m_exitCode = code;
    m_message = message;
    emit finished(code);
}

bool SmokeRun::saveScreenshot()
{
    // An empty Screenshot function falls back to grabbing the whole host widget.
    const QImage shot = m_screenshot ? m_screenshot() : m_host.grab().toImage();
    if (shot.save(m_file, "PNG"))
        return true;
    finish(1, QStringLiteral("could not write the screenshot %1").arg(m_file));
    return false;
}

} // namespace zazviewer
