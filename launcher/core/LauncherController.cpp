/*
 * Keeps the launcher's state: the chosen site, the single open tool host with its ToolMode, and
 * the hover help box. command() hands a main-window button to an opener. Each opener closes the
 * open host as a switch, asks the LauncherUi for a new host and keeps it in m_openHost. handle()
 * takes the window's messages: a host's close notice either ends a switch or brings the main
 * window back, while hover, leave and the help timer show and hide the help box through repaints.
 */
#include "launcher/core/LauncherController.h"

#include "common/Messages.h"
#include "launcher/core/HelpBoxLayout.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/core/SiteEditRules.h"

#include <exception>
#include <string>

namespace vordel::launcher {
namespace {

// A repaint of the help box reaches this far above and below its rectangle.
constexpr int kHelpRepaintMargin = 100;

} // namespace

LauncherController::LauncherController(LauncherUi& ui, const LauncherSkin& skin, platform::Window& window)
    : m_ui(ui), m_skin(skin), m_window(window), m_variant(variantForSkinCode(skin.skinCode()))
{
}

LauncherController::~LauncherController()
{
    // Kills the help timer, drops any open host and re-enables the main window, which
    // openRemoteSetup leaves disabled.
    m_window.killTimer(kHelpTimerId);
    m_openHost.reset();
    m_ui.setMainEnabled(true);
}

void LauncherController::start(const std::optional<SiteRecord>& firstSite)
{
    // Without a first site nothing changes: m_site stays at none() and siteLoaded() stays false.
    if (!firstSite)
        return;
    m_site = deriveConnection(*firstSite, m_variant);
    m_siteLoaded = true;
}

void LauncherController::command(MainCommand command)
{
    try {
        switch (command) {
        case MainCommand::IpSetup: ipSetup(); break;
        case MainCommand::RemoteSetup: openRemoteSetup(); break;
        case MainCommand::WebViewer: openModal(HostType::WebViewer); break;
        case MainCommand::WebBackup: openBesideMain(HostType::Backup, ToolMode::WebBackup); break;
        case MainCommand::WebPlayer: openPlayer(); break;
        case MainCommand::WebSearch: openModal(HostType::WebSearch); break;
        case MainCommand::ZazClient: openBesideMain(HostType::ZazClient, ToolMode::ZazClient); break;
        case MainCommand::Cancel: m_ui.endProgram(); break;
        }
    } catch (const std::exception&) {
        // A fault while a tool opened: the half-made host went with the
        // unwinding; the main window comes back.
        m_helpShown = false;
        if (!m_openHost)
            m_mode = ToolMode::None;  // nothing is open, so no tool button may stay dead
        m_ui.setMainShown(true);
        m_ui.setMainEnabled(true);
        m_ui.centreMain();
    }
}

SiteRecord& LauncherController::toolSite()
{
    return m_variant == LauncherVariant::Customer ? m_site.connection : m_site.current;
}

HostRequest LauncherController::requestWithPortCheck(HostType type)
{
    SiteRecord& site = toolSite();
    HostRequest request{type, site, {}};
    // When hostPortText gives no text for the port, sizeMarker is zeroed both in the kept site and
    // in the request's site.
    if (auto portText = hostPortText(site.port)) {
        request.portText = std::move(*portText);
    } else {
        // Unusable until a site is chosen again: no host sets properties for it.
        site.sizeMarker = 0;
        request.site.sizeMarker = 0;
    }
    return request;
}

std::unique_ptr<ToolHost> LauncherController::createHost(const HostRequest& request)
{
    return m_ui.createHost(request);
}

void LauncherController::placeBesideMain(ToolHost& host)
{
    const platform::Rect main = m_ui.mainGeometry();
    const int left = main.left + kToolHostOffsetX;
    const int top = main.top + kToolHostOffsetY;
    host.placeHost(platform::Rect{left, top, left + kToolHostWidth, top + kToolHostHeight});
}

void LauncherController::closeOpenToolAsSwitch()
{
    if (!m_openHost)
        return;
    // m_switching marks the close notice that this close causes. onHostClosed then does not bring
    // the main window back or clear the mode for a tool that is being replaced.
    m_switching = true;
    m_openHost->closeHost();
    m_openHost.reset();
}

void LauncherController::openBesideMain(HostType type, ToolMode mode)
{
    // Pressing the button of the tool that is already open does nothing.
    if (m_mode == mode)
        return;
    closeOpenToolAsSwitch();
    std::unique_ptr<ToolHost> host = createHost(requestWithPortCheck(type));
    placeBesideMain(*host);
    host->showHost();
    // The host is kept only after it has been placed and shown. If any of that throws, the local
    // unique_ptr destroys it and command()'s catch brings the main window back.
    m_openHost = std::move(host);
    m_mode = mode;
}

void LauncherController::openRemoteSetup()
{
    // The main window is hidden and disabled even when remote setup is already open, so a repeated
    // press still hides it.
    m_ui.setMainEnabled(false);
    m_ui.setMainShown(false);
    if (m_mode == ToolMode::RemoteSetup)
        return;
    closeOpenToolAsSwitch();
    std::unique_ptr<ToolHost> host = createHost(requestWithPortCheck(HostType::RemoteSetup));
    host->showHost();
    m_openHost = std::move(host);
    m_mode = ToolMode::RemoteSetup;
}

void LauncherController::openPlayer()
{
    const PlayerChoice choice = m_ui.runPlayerChoice();
    if (choice == PlayerChoice::Exit)
        return;
    // The choice is stored before the mode check, so the current site takes a new choice even
    // while the player is open. The connection copy takes it only when a new player host opens.
    m_site.current.playerChoice = choice == PlayerChoice::High ? 1 : 0;
    if (m_mode == ToolMode::WebPlayer)
        return;
    closeOpenToolAsSwitch();
    m_site.connection.playerChoice = m_site.current.playerChoice;
    // The player takes only the choice: no port check.
    std::unique_ptr<ToolHost> host = createHost(HostRequest{HostType::Player, toolSite(), {}});
    m_openHost = std::move(host);
    m_openHost->showHost();
    placeBesideMain(*m_openHost);
    m_mode = ToolMode::WebPlayer;
}

void LauncherController::openModal(HostType type)
{
    m_ui.runModalHost(requestWithPortCheck(type));
}

void LauncherController::ipSetup()
{
    closeOpenToolAsSwitch();
    // A cancelled list keeps the old site, but the open tool has been closed and the mode still
    // ends at None.
    if (const std::optional<SiteRecord> chosen = m_ui.runSiteList()) {
        m_site = deriveConnection(*chosen, m_variant);
        // Only the skin areas for the user id and address lines are repainted, and only those the
        // skin defines.
        for (const std::uint16_t line : {kSkinUserIdLine, kSkinAddressLine}) {
            if (const auto area = m_skin.rect(line))
                m_ui.repaint(*area);
        }
        m_siteLoaded = true;
    }
    m_mode = ToolMode::None;
}

platform::LResult LauncherController::handle(const platform::Message& message)
{
    // Each handled message returns 1. Everything else, including timers other than the help timer,
    // returns 0.
    switch (message.id) {
    case msg::WM_HOST_CLOSED: onHostClosed(); return 1;
    case msg::WM_BUTTON_HOVER: onHover(static_cast<int>(message.wParam)); return 1;
    case msg::WM_BUTTON_LEAVE: onLeave(static_cast<int>(message.wParam)); return 1;
    case msg::WM_TIMER:
        if (message.wParam == kHelpTimerId) {
            onHelpTimer();
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void LauncherController::onHostClosed()
{
    // A notice caused by closeOpenToolAsSwitch only clears the flag, because the next tool is
    // already opening. In either case the main window is centred.
    if (m_switching) {
        m_switching = false;
    } else {
        m_ui.setMainEnabled(true);
        m_ui.setMainShown(true);
        m_mode = ToolMode::None;
        m_openHost.reset();
    }
    m_ui.centreMain();
}

std::optional<platform::Rect> LauncherController::helpRect() const
{
    return m_skin.rect(kSkinHelpBox);
}

void LauncherController::onHover(int controlId)
{
    // When a new control is hovered without a leave for the old one, the old one's help is hidden
    // first.
    if (m_helpControl != 0 && m_helpControl != controlId)
        onLeave(m_helpControl);
    m_helpControl = controlId;
    const MainButton* button = mainButton(controlId);
    // A button without a help number is still tracked as hovered, but starts no timer.
    if (button == nullptr || !button->helpNumber)
        return;
    m_helpText = m_skin.helpString(*button->helpNumber);
    // The box appears only when this timer fires, so passing quickly over a button shows nothing.
    m_window.startTimer(kHelpTimerId, kHelpTimerMs);
}

void LauncherController::onLeave(int controlId)
{
    // A leave for any control other than the tracked one is stale and ignored.
    if (controlId != m_helpControl)
        return;
    m_helpControl = 0;
    const MainButton* button = mainButton(controlId);
    if (button == nullptr || !button->helpNumber)
        return;
    m_helpText.clear();
    m_window.killTimer(kHelpTimerId);
    if (m_helpShown) {
        m_helpShown = false;
        if (const auto area = helpRect()) {
            // The repaint reaches 100 pixels above and below, because layoutHelpBox grows the box
            // beyond the rectangle for four lines or more.
            m_ui.repaint(platform::Rect{area->left, area->top - kHelpRepaintMargin, area->right,
                                        area->bottom + kHelpRepaintMargin});
        }
    }
}

void LauncherController::onHelpTimer()
{
    m_window.killTimer(kHelpTimerId);
    const std::optional<platform::Rect> area = helpRect();
    // A skin with no help rectangle, or an empty one, never shows the box, and m_helpShown stays
    // false.
    if (!area || area->isEmpty())
        return;
    m_helpShown = true;
    // The repaint covers the box as laid out for this text, which is taller than the skin
    // rectangle for four lines or more.
    m_ui.repaint(layoutHelpBox(*area, m_helpText).box);
}

} // namespace vordel::launcher
