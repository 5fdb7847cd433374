#pragma once

#include "launcher/core/ToolHosts.h"
#include "launcher/registry/SiteRecord.h"
#include "platform/Geometry.h"

#include <memory>
#include <optional>
#include <string>

namespace vordel::launcher {

// A tool's host window as the launcher's main window drives it. Destroying
// the host destroys its control, which disconnects it from the recorder.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // WM_CLOSE_HOST sent to the host: it hides, shrinks to nothing and posts
    // WM_HOST_CLOSED to the main window.
    virtual void closeHost() = 0;
    virtual void showHost() = 0;
    // Moves the host to `rect` in screen coordinates.
    virtual void placeHost(const platform::Rect& rect) = 0;
};

// What a host is built with: its type, the site it serves (a copy of the
// main window's record as it is when the host opens) and the port as
// decimal text when the port check passed.
struct HostRequest {
    HostType type;
    SiteRecord site;
    std::u16string portText;
};

enum class PlayerChoice { High, Low, Exit };

// The main window's side of the launcher: windows, dialogs and hosts. The
// controller says what should happen; the window makes it happen.
class LauncherUi {
public:
    virtual ~LauncherUi() = default;

    // Builds a modeless host: it creates its control by class identifier and
    // hands it the site. A host whose control cannot be created closes itself
    // at once (WM_HOST_CLOSED follows).
    virtual std::unique_ptr<ToolHost> createHost(const HostRequest& request) = 0;
    // Runs a modal host (web viewer, web search) until it closes.
    virtual void runModalHost(const HostRequest& request) = 0;
    // The site list; the chosen site when it ended with OK.
    virtual std::optional<SiteRecord> runSiteList() = 0;
    virtual PlayerChoice runPlayerChoice() = 0;
    virtual void showAbout() = 0;

    virtual void setMainShown(bool shown) = 0;
    virtual void setMainEnabled(bool enabled) = 0;
    virtual void centreMain() = 0;
    // The main window's frame in screen coordinates.
    virtual platform::Rect mainGeometry() const = 0;
    // Repaints `area` of the main window (client coordinates).
    virtual void repaint(const platform::Rect& area) = 0;
    virtual void endProgram() = 0;
};

} // namespace vordel::launcher
