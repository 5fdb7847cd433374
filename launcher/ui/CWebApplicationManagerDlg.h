#pragma once

#include "launcher/core/LauncherController.h"
#include "launcher/core/LauncherUi.h"
#include "platform/qt/QtWindow.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <map>
#include <memory>

namespace platform::embedding {
class ControlRegistry;
}

namespace vordel::launcher {

class CBmpButton;
class ControlHostDlg;
class LauncherSkin;
class OperatorMessages;
class SiteRegistry;

// The launcher's main window: shaped and painted from the skin, with the
// tool buttons at their skin rectangles, the version, the chosen site's ID
// and address lines and the help box. Its decisions are the controller's;
// this window opens the dialogs and hosts the controller asks for. A right
// click on its background offers the about box; a drag moves it.
class CWebApplicationManagerDlg final : public QWidget, public LauncherUi {
    Q_OBJECT
public:
    struct Services {
        const LauncherSkin& skin;
        const platform::embedding::ControlRegistry& controls;
        const SiteRegistry& sites;
        OperatorMessages& messages;
    };

    CWebApplicationManagerDlg(const Services& services, const QString& fileVersion);
    ~CWebApplicationManagerDlg() override;

    LauncherController& controller() { return *m_controller; }
    CBmpButton* button(int controlId) const;
    // The host that is open, or null.
    ControlHostDlg* openHostWindow() const;
    platform::Window& messageWindow() { return m_window; }
    const QString& versionText() const { return m_version; }
    // The about item of the background menu (null when the skin has no text for it).
    QAction* aboutAction() const { return m_aboutAction; }

    // LauncherUi
    std::unique_ptr<ToolHost> createHost(const HostRequest& request) override;
    void runModalHost(const HostRequest& request) override;
    std::optional<SiteRecord> runSiteList() override;
    PlayerChoice runPlayerChoice() override;
    void showAbout() override;
    void setMainShown(bool shown) override;
    void setMainEnabled(bool enabled) override;
    void centreMain() override;
    platform::Rect mainGeometry() const override;
    void repaint(const platform::Rect& area) override;
    void endProgram() override;

signals:
    // "Cancel" was pressed: the program ends.
    void endRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildButtons();
    void paintSiteLines(QPainter& painter);
    void paintHelpBox(QPainter& painter);
    void drawSkinText(QPainter& painter, std::uint16_t number, std::uint32_t colour, const QString& text);

    const LauncherSkin& m_skin;
    const platform::embedding::ControlRegistry& m_controls;
    const SiteRegistry& m_sites;
    OperatorMessages& m_messages;
    platform::QtWindow m_window;
    QPixmap m_background;
    QString m_version;
    QAction* m_aboutAction = nullptr;
    std::map<int, CBmpButton*> m_buttons;
    bool m_dragging = false;
    QPoint m_dragOffset;
    std::unique_ptr<LauncherController> m_controller;  // last: destroyed first, with the open host
};

} // namespace vordel::launcher
