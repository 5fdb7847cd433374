#pragma once

#include "viewer/host/SmokeRun.h"

#include <QString>

class QWidget;

namespace zazviewer {

// The smoke run of the remote setup control: after the connect command,
// waits until the setup window shows its navigation tree and the pages of the
// recorder's menu information, then saves a screenshot of the whole host
// window (or the picture asked for). Fails with the reason when the window shows an error box, reports
// no menu information, or nothing comes in time. It knows the setup window by
// the names of its widgets only, as a host that loads the control does.
class SetupSmokeCheck final : public SmokeRun {
    Q_OBJECT
public:
    static constexpr const char* kSetupWindowName = "CRemoteMSetupDlg";

    using SmokeRun::SmokeRun;

    // True when the host holds a setup window.
    static bool hostsSetupWindow(const QWidget& host);

private:
    void poll() override;
    QWidget* setupWindow() const;
    QString messagePanelText() const;
};

} // namespace zazviewer
