#pragma once

#include "launcher/core/LauncherUi.h"
#include "launcher/core/MainButtons.h"
#include "launcher/registry/ConnectionAddress.h"
#include "platform/Window.h"

#include <memory>
#include <optional>
#include <string>

namespace vordel::launcher {

class LauncherSkin;

// The decisions of the launcher's main window: the chosen site, which tool
// is open and switching between tools, the hosts' close notices, and the
// help box of a hovered button. It runs on the main window's thread and
// receives the window's messages (WM_HOST_CLOSED, WM_BUTTON_HOVER,
// WM_BUTTON_LEAVE and the help timer) through handle().
class LauncherController {
public:
    // `window` is the main window's message window: hosts post their close
    // notice to it and the help timer runs on it.
    LauncherController(LauncherUi& ui, const LauncherSkin& skin, platform::Window& window);
    // Destroys the open host and enables the main window again.
    ~LauncherController();
    LauncherController(const LauncherController&) = delete;
    LauncherController& operator=(const LauncherController&) = delete;

    // The first site of the site file, when there is one.
    void start(const std::optional<SiteRecord>& firstSite);

    // A main-window button was clicked.
    void command(MainCommand command);
    // The main window's messages; returns 1 when handled.
    platform::LResult handle(const platform::Message& message);

    ToolMode mode() const { return m_mode; }
    bool siteLoaded() const { return m_siteLoaded; }
    const SiteRecord& currentSite() const { return m_site.current; }
    const SiteRecord& connectionSite() const { return m_site.connection; }
    LauncherVariant variant() const { return m_variant; }
    ToolHost* openHost() const { return m_openHost.get(); }
    bool switching() const { return m_switching; }
    // The help box: the hovered control (0 = none), its text and whether it shows.
    int helpControl() const { return m_helpControl; }
    const std::u16string& helpText() const { return m_helpText; }
    bool helpShown() const { return m_helpShown; }

private:
    // The viewer and backup openers: a host beside the main window, which stays usable.
    void openBesideMain(HostType type, ToolMode mode);
    void openRemoteSetup();
    void openPlayer();
    void openModal(HostType type);
    void ipSetup();
    // Closes the open tool because another one opens.
    void closeOpenToolAsSwitch();
    // The record the tools get: the current site, or its connection copy in the customer variant.
    SiteRecord& toolSite();
    HostRequest requestWithPortCheck(HostType type);
    std::unique_ptr<ToolHost> createHost(const HostRequest& request);
    void placeBesideMain(ToolHost& host);
    void onHostClosed();
    void onHover(int controlId);
    void onLeave(int controlId);
    void onHelpTimer();
    std::optional<platform::Rect> helpRect() const;

    LauncherUi& m_ui;
    const LauncherSkin& m_skin;
    platform::Window& m_window;
    LauncherVariant m_variant;
    ChosenSite m_site{SiteRecord::none(), SiteRecord::none()};
    bool m_siteLoaded = false;
    std::unique_ptr<ToolHost> m_openHost;
    ToolMode m_mode = ToolMode::None;
    bool m_switching = false;
    int m_helpControl = 0;
    std::u16string m_helpText;
    bool m_helpShown = false;
};

} // namespace vordel::launcher
