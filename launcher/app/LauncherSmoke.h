#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

namespace platform::embedding {
class ControlRegistry;
}
namespace zazviewer {
class SetupSmokeCheck;
class SmokeCheck;
}

namespace vordel::launcher {

class CWebApplicationManagerDlg;

// The launcher's smoke run, as an operator would go: press "ZAZ Client" for
// the first site, connect, wait for live video and save a screenshot of the
// launcher with the viewer host; then press "Remote Setup" (the switch
// closes the viewer), connect, wait for its menu and save a screenshot of
// the setup tool beside the first one (FILE-setup.png). When the remote setup
// control is not installed that step is skipped and said so on stderr.
class LauncherSmoke final : public QObject {
    Q_OBJECT
public:
    LauncherSmoke(CWebApplicationManagerDlg& main, const platform::embedding::ControlRegistry& controls,
                  QString siteFile, QString screenshotFile, int timeoutSec);
    ~LauncherSmoke() override;

    void start();
    int exitCode() const { return m_exitCode; }
    const QString& message() const { return m_message; }

    // The main window with the open host drawn over it where it sits.
    static QImage launcherScreenshot(CWebApplicationManagerDlg& main);

signals:
    void finished(int exitCode);

private:
    void openViewer();
    void viewerDone(int code);
    void openRemoteSetup();
    void remoteSetupDone(int code);
    void finish(int code, const QString& message);

    CWebApplicationManagerDlg& m_main;
    const platform::embedding::ControlRegistry& m_controls;
    QString m_siteFile;
    QString m_file;
    int m_timeoutSec;
    std::unique_ptr<zazviewer::SmokeCheck> m_viewerCheck;
    QString m_viewerMessage;
    std::unique_ptr<zazviewer::SetupSmokeCheck> m_setupCheck;
    int m_exitCode = -1;
    QString m_message;
};

} // namespace vordel::launcher
