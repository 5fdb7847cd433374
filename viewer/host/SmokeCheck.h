#pragma once

#include "viewer/host/SmokeRun.h"

#include <QImage>
#include <QString>

namespace zazviewer {

// The smoke run: after the connect command, waits until the viewer shows
// live video (frames handed to the display and a display area that is not
// black), then saves a screenshot (of the whole host window unless another
// picture is asked for). Fails with the reason when the login fails, the
// link drops or no frame comes in time. The host is the window holding the
// viewer control: this host program's or the launcher's tool host.
class SmokeCheck final : public SmokeRun {
    Q_OBJECT
public:
    static constexpr qulonglong kFramesWanted = 10;

    using SmokeRun::SmokeRun;

    // True when at least 2 % of the sampled pixels of `image` are not near black.
    static bool showsPicture(const QImage& image);

private:
    void poll() override;
    QStringList statusItems() const;
    QWidget* view() const;
    QWidget* displaySurface() const;
};

} // namespace zazviewer
