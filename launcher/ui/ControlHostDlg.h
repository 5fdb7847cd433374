#pragma once

#include "launcher/core/LauncherUi.h"
#include "platform/embedding/QtEmbeddedControl.h"

#include <QDialog>

#include <memory>

namespace platform {
class Window;
}

namespace vordel::launcher {

class LauncherSkin;

// A tool's host window: a borderless window owned by the main window with
// the tool's control as its only child, created by class identifier and
// handed the site's connection properties (Connection tools) or the player
// choice. It closes on WM_CLOSE_HOST from the main window or from its
// control, or on a close request: it hides, shrinks to nothing and posts
// WM_HOST_CLOSED to the main window. A control that cannot be created closes
// the host at once. One class serves every host type of the hosts' table
// (CActiveXCtlDlg, CActiveXRemoteSetupCtlDlg, ...); its object name says which.
class ControlHostDlg final : public QDialog, public ToolHost, public platform::embedding::ControlSite {
    Q_OBJECT
public:
    // Builds the host. Throws std::runtime_error when the control refuses one
    // of the values handed to it.
    ControlHostDlg(const HostRequest& request, const platform::embedding::ControlRegistry& controls,
                   const LauncherSkin& skin, platform::Window& mainWindow, QWidget* owner);
    ~ControlHostDlg() override;

    void closeHost() override;
    void showHost() override;
    void placeHost(const platform::Rect& rect) override;
    // The control asked to be closed (WM_CLOSE_HOST posted): closes afterwards.
    void closeRequested() override;

    // Runs a modal host until it closes (at once when it closed while being built).
    void runModal();

    HostType type() const { return m_type; }
    platform::embedding::EmbeddedControl* control() const { return m_control.get(); }
    bool controlCreated() const { return m_control != nullptr; }
    bool closed() const { return m_closed; }
    // Why the control could not be created, when it could not.
    const std::string& creationError() const { return m_creationError; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void createControl(const HostRequest& request, const platform::embedding::ControlRegistry& controls);
    void handOver(const HostRequest& request);
    void placeOnSkinRect(const LauncherSkin& skin);

    HostType m_type;
    platform::Window& m_mainWindow;
    std::unique_ptr<platform::embedding::EmbeddedControl> m_control;
    std::string m_creationError;
    bool m_closed = false;
};

} // namespace vordel::launcher
