#pragma once

#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/pages/SetupSkin.h"
#include "remotesetup/session/SetupLink.h"
#include "remotesetup/window/PollClock.h"
#include "remotesetup/window/SetupDefaultsFile.h"
#include "remotesetup/window/SetupSessionControl.h"
#include "remotesetup/window/SetupWindowUi.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class QtWindow;
class Window;
} // namespace platform

namespace vordel::remotesetup {

class CDialogTabCtrl;

// What a setup window may be given instead of the real skin, clock, defaults
// file and link (tests); every empty member means the real one.
struct SetupWindowOptions {
    const SetupSkin* skin = nullptr;            // libSkinPackSetup.so
    PollClock* clock = nullptr;                 // real time
    std::optional<SetupDefaultsFile> defaults;  // "VordelRemoteSetup.inf" in the Windows directory
    std::function<std::unique_ptr<SetupLink>()> makeLink;  // the link library
    SetupTraceSink trace;                        // standard error
};

// The main setup window (client area 1014 x 510): the connection panel on
// the right, the message panel or the navigation tree and the three tab
// controls with the configuration pages on the left, CLOSE and the version
// text. Its decisions are SetupSessionControl's; this class places and
// drives the widgets.
class CRemoteMSetupDlg final : public QWidget, private SetupWindowUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 1014;
    static constexpr int kHeight = 510;
    static constexpr std::uint32_t kVendorWithoutVersion = 2;

    explicit CRemoteMSetupDlg(QWidget* parent, SetupWindowOptions options = {});
    ~CRemoteMSetupDlg() override;

    SetupSessionControl& control() { return *m_control; }
    // Where the close request (WM_CLOSE_HOST) goes: the control's window.
    void setCloseTarget(platform::Window* target) { m_closeTarget = target; }
    platform::Window& messageWindow();

    // The pages, in page-table order (empty before the first menu).
    const std::vector<SetupPageWidget*>& pages() const { return m_pages; }
    CDialogTabCtrl* tabControl(SetupTab tab) const { return m_tabs[static_cast<std::size_t>(tab)]; }
    // The version text the window shows: "Ver " and the file version.
    static QString versionText();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // SetupWindowUi
    ConnectionFields panelFields() const override;
    void showPanelFields(const ConnectionFields& fields) override;
    void setPanelSwitches(PanelSwitches switches) override;
    void showMessageBox(std::u16string_view text, std::u16string_view caption) override;
    void showMessagePanel(std::u16string_view text) override;
    void buildPages() override;
    void fillPages() override;
    void showPages() override;
    void sessionEnded() override;
    void requestHostClose() override;

    void layOutConnectionPanel();
    void onPortChanged(const QString& text);
    void onTreeSelection(QTreeWidgetItem* item);
    QString skinText(std::uint16_t number) const;

    SkinPackSetupSkin m_ownSkin;
    SteadyPollClock m_ownClock;
    const SetupSkin& m_skin;
    std::unique_ptr<platform::QtWindow> m_window;
    platform::Window* m_closeTarget = nullptr;
    bool m_linkInitialised = false;

    QTreeWidget* m_tree = nullptr;
    std::array<CDialogTabCtrl*, kSetupTabCount> m_tabs{};
    std::array<QTreeWidgetItem*, kSetupTabCount> m_treeItems{};
    std::vector<SetupPageWidget*> m_pages;
    QLabel* m_messagePanel = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_version = nullptr;
    QGroupBox* m_panelFrame = nullptr;
    QRadioButton* m_manual = nullptr;
    QRadioButton* m_ddns = nullptr;
    std::array<QLabel*, 4> m_labels{};
    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_ddnsEdit = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;

    std::unique_ptr<SetupSessionControl> m_control;
};

} // namespace vordel::remotesetup
