/*
 * Judges the viewer's smoke run from outside, using the status list, the view's framesShown
 * property and a grab of the display surface, each found by object or class name. Each poll fails
 * at once on any known failure text. It succeeds once enough frames were shown, login succeeded
 * and the grabbed display is not black. Otherwise it waits until the time is up and then picks a
 * reason from what it saw.
 */
#include "viewer/host/SmokeCheck.h"

#include "viewer/host/HostWindow.h"

#include <QListWidget>
#include <QWidget>

#include <array>

namespace zazviewer {
namespace {

// Status texts after which no live video will come.
constexpr std::array<const char*, 10> kFailureTexts{
    "PLEASE INPUT IP AND USER ID", "CONNECTION FAILURE", "INCORRECT USER PASSWORD", "UNKNOWN ERROR",
    "CONNECTION DENIED DUE TO FULL OF USERS", "CONNECTION REJECTED", "REJECTED BY ADMIN", "LOGIN FAILURE",
    "DISCONNECTED", "YOU DO NOT HAVE ACCESS"};

} // namespace

bool SmokeCheck::showsPicture(const QImage& image)
{
    if (image.isNull())
        return false;
    // Converting to RGB32 first lets every scan line be read as QRgb values, whatever format the
    // grab came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int samples = 0;
    int lit = 0;
    // Samples every fourth pixel in each direction; a pixel is lit when its brightest channel
    // exceeds 40. A 640 x 480 grab gives 160 x 120 = 19200 samples, of which at least 384 (one in
    // 50) must be lit.
    for (int y = 0; y < rgb.height(); y += 4) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 4) {
            ++samples;
            const QRgb pixel = line[x];
            if (qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) > 40)
                ++lit;
        }
    }
    // A zero-width or zero-height image gives no samples and counts as no picture.
    return samples > 0 && lit * 50 >= samples;
}

QWidget* SmokeCheck::view() const
{
    return m_host.findChild<QWidget*>(QStringLiteral("ZAZClientView"));
}

QWidget* SmokeCheck::displaySurface() const
{
    QWidget* owner = view();
    return owner ? findDisplaySurface(*owner) : nullptr;
}

QStringList SmokeCheck::statusItems() const
{
    QStringList items;
    if (const auto* list = m_host.findChild<QListWidget*>(QStringLiteral("StatusList205"))) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    }
    return items;
}

void SmokeCheck::poll()
{
    const QStringList items = statusItems();
    // Failures are checked before success, so a failure text ends the run even when video is
    // already showing.
    for (const QString& item : items) {
        for (const char* failure : kFailureTexts) {
            if (item == QLatin1String(failure)) {
                finish(1, QStringLiteral("the viewer reported \"%1\" (status: %2)").arg(item, items.join(QStringLiteral(" | "))));
                return;
            }
        }
    }
    QWidget* owner = view();
    // Read through the Qt property system by name; without a view the count is zero.
    const qulonglong frames = owner ? owner->property("framesShown").toULongLong() : 0;
    QWidget* surface = displaySurface();
    // && evaluates left to right, so the surface is grabbed only when the other conditions already
    // hold.
    if (frames >= kFramesWanted && surface && items.contains(QStringLiteral("LOGIN SUCCESS"))
        && showsPicture(surface->grab().toImage())) {
        if (!saveScreenshot())
            return;
        finish(0, QStringLiteral("live video: %1 frames shown; screenshot saved to %2").arg(frames).arg(m_file));
        return;
    }
    if (timedOut()) {
        QString reason;
        // Any nonzero frame count yields the black-area text, whichever success condition was not
        // met.
        if (!owner)
            reason = QStringLiteral("the control has no viewer");
        else if (frames == 0)
            reason = QStringLiteral("no video frame reached the display");
        else
            reason = QStringLiteral("%1 frames reached the display but the video area stayed black").arg(frames);
        finish(1, QStringLiteral("%1 within %2 s (status: %3)")
                      .arg(reason)
                      .arg(m_timeoutMs / 1000)
                      .arg(items.isEmpty() ? QStringLiteral("empty") : items.join(QStringLiteral(" | "))));
    }
}

} // namespace zazviewer
