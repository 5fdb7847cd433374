/*
 * Builds the setup window's widgets at fixed positions and implements SetupWindowUi, through which
 * SetupSessionControl reads the connection panel and switches the window between the message panel
 * and the page view. The constructor creates the connection panel, gives the window, skin, clock,
 * defaults file and the window and link factories to a new SetupSessionControl, and wires CONNECT,
 * DISCONNECT and CLOSE to it before calling initialise. Pages are built later, in buildPages: one
 * per page-table entry, each inside its tab's control. The navigation tree shows one tab control
 * at a time.
 */
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "remotesetup/pages/SetupPageTable.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "remotesetup/window/CDialogTabCtrl.h"

#include "common/Messages.h"
#include "linkapi/NSMGAPI.h"
#include "platform/qt/QtWindow.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

namespace vordel::remotesetup {
namespace {

// Fixed client-area rectangles (x, y, width, height); the message panel covers the same left-hand
// area that the tree (8..118) and the tab controls (128..784) share.
constexpr QRect kMessagePanelRect{8, 18, 776, 430};
constexpr QRect kTreeRect{8, 18, 110, 430};
constexpr QRect kTabRect{128, 18, 656, 430};
constexpr QRect kCloseRect{810, 460, 170, 30};
constexpr QRect kVersionRect{810, 350, 170, 30};
constexpr QRect kPanelFrameRect{800, 18, 200, 260};
constexpr QRect kManualRect{810, 38, 90, 20};
constexpr QRect kDdnsRect{900, 38, 90, 20};
constexpr QRect kConnectRect{800, 298, 100, 30};
constexpr QRect kDisconnectRect{900, 298, 100, 30};
// Connection panel column: label k sits at top 68 + 50k and its edit 20 px lower, so for k = 1 the
// port label is at 118 and its edit at 138.
constexpr int kFieldLeft = 810;
constexpr int kFieldWidth = 180;
constexpr int kFieldHeight = 20;
constexpr int kFirstLabelTop = 68;
constexpr int kFieldStep = 50;
constexpr QColor kTreeBackground{200, 200, 200};
constexpr QColor kTreeText{10, 10, 10};

// Builds a QString from the UTF-16 units without conversion, using the view's size since the view
// need not be terminated.
QString qt(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* makeButton(QWidget* parent, const QString& text, const QString& name, const QRect& rect)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    // Enter never presses a button of this window.
    button->setAutoDefault(false);
    return button;
}

// row picks the label slot the edit belongs to; maxLength caps what can be typed.
QLineEdit* makeEdit(QWidget* parent, const QString& name, int row, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(kFieldLeft, kFirstLabelTop + 20 + kFieldStep * row, kFieldWidth, kFieldHeight);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// m_skin binds to the given skin or to m_ownSkin, which is declared earlier and so is already
// constructed here.
CRemoteMSetupDlg::CRemoteMSetupDlg(QWidget* parent, SetupWindowOptions options)
    : QWidget(parent), m_skin(options.skin ? *options.skin : m_ownSkin),
      m_window(std::make_unique<platform::QtWindow>(this))
{
    setObjectName(QStringLiteral("CRemoteMSetupDlg"));
    setFixedSize(kWidth, kHeight);
    // The result is kept so the destructor uninitialises only after a successful initialise; on
    // failure the event is traced and the window is still built.
    m_linkInitialised = NSMGAPI_Initialize() != 0;
    if (!m_linkInitialised)
        (options.trace ? options.trace : SetupTraceSink(traceToStderr))("<<< NSMGAPI_Initialize FALSE\r\n");

    m_close = makeButton(this, skinText(caption::kClose), QStringLiteral("Close3004"), kCloseRect);

    m_version = new QLabel(skinText(caption::kVersionUnknown), this);
    m_version->setObjectName(QStringLiteral("Version224"));
    m_version->setGeometry(kVersionRect);
    m_version->setAlignment(Qt::AlignCenter);
    // Without a compiled-in file version the label keeps the skin's unknown-version caption.
    if (!versionText().isEmpty())
        m_version->setText(versionText());
    // Vendor 2 never shows the version text.
    m_version->setVisible(m_skin.vendorId() != kVendorWithoutVersion);

    m_messagePanel = new QLabel(skinText(caption::kPressConnect), this);
    m_messagePanel->setObjectName(QStringLiteral("MessagePanel3007"));
    m_messagePanel->setGeometry(kMessagePanelRect);
    m_messagePanel->setAlignment(Qt::AlignCenter);
    m_messagePanel->setWordWrap(true);
    m_messagePanel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("SetupTree3000"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // The tree stays hidden until showPages; until then the message panel holds its place.
    m_tree->hide();
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { onTreeSelection(item); });

    // Must run before the connects below, because it creates m_connect and m_disconnect.
    layOutConnectionPanel();

    // Any part missing from options falls back to the real one; options.trace is moved only here,
    // after its use above.
    SetupSessionParts parts{
        *m_window,
        *this,
        m_skin,
        options.clock ? *options.clock : m_ownClock,
        options.defaults ? std::move(*options.defaults) : SetupDefaultsFile::inWindowsDirectory(),
        [] { return std::make_unique<platform::QtWindow>(); },
        options.makeLink ? std::move(options.makeLink)
                         : std::function<std::unique_ptr<SetupLink>()>([] { return std::make_unique<NsmgSetupLink>(); }),
        std::move(options.trace),
        nullptr,
    };
    m_control = std::make_unique<SetupSessionControl>(std::move(parts));

    connect(m_connect, &QPushButton::clicked, this, [this] { m_control->connectPressed(); });
    connect(m_disconnect, &QPushButton::clicked, this, [this] { m_control->disconnectPressed(); });
    connect(m_close, &QPushButton::clicked, this, [this] { m_control->closePressed(); });
    // Called only once every widget exists and the buttons are wired to the control.
    m_control->initialise();
}

CRemoteMSetupDlg::~CRemoteMSetupDlg()
{
    // shutdown runs while the pages and tab controls still exist.
    m_control->shutdown();
    // The pages reach the session control until they go; they go first.
    m_pages.clear();
    // Each tab control is the Qt parent of its pages, so deleting it deletes them; m_pages was
    // cleared first so no pointer to them remains.
    for (CDialogTabCtrl*& tabs : m_tabs) {
        delete tabs;
        tabs = nullptr;
    }
    // The control is destroyed after the pages and before the link library is uninitialised.
    m_control.reset();
    if (m_linkInitialised)
        NSMGAPI_Uninitialize();
}

platform::Window& CRemoteMSetupDlg::messageWindow()
{
    return *m_window;
}

QString CRemoteMSetupDlg::versionText()
{
#ifdef VORDEL_SETUP_FILE_VERSION
    // VORDEL_SETUP_FILE_VERSION is a string macro given at build time; without it the text is
    // empty.
    return QStringLiteral("Ver %1").arg(QStringLiteral(VORDEL_SETUP_FILE_VERSION));
#else
    return {};
#endif
}

QString CRemoteMSetupDlg::skinText(std::uint16_t number) const
{
    return QString::fromStdU16String(m_skin.caption(number));
}

void CRemoteMSetupDlg::layOutConnectionPanel()
{
    // The group box is only a frame: the radio buttons, labels and edits are children of the
    // window placed over it, not of the box.
    m_panelFrame = new QGroupBox(this);
    m_panelFrame->setObjectName(QStringLiteral("Panel222"));
    m_panelFrame->setGeometry(kPanelFrameRect);

    m_manual = new QRadioButton(skinText(caption::kManual), this);
    m_manual->setObjectName(QStringLiteral("Manual212"));
    m_manual->setGeometry(kManualRect);
    m_ddns = new QRadioButton(skinText(caption::kDdns), this);
    m_ddns->setObjectName(QStringLiteral("Ddns213"));
    m_ddns->setGeometry(kDdnsRect);
    m_ddns->hide();  // DDNS is never entered

    // Captions in edit-row order: address, port, user ID, password.
    constexpr std::array<std::uint16_t, 4> kLabelCaptions{caption::kAddress, caption::kPortNumber, caption::kId,
                                                         caption::kPassword};
    for (std::size_t k = 0; k < m_labels.size(); ++k) {
        m_labels[k] = new QLabel(skinText(kLabelCaptions[k]), this);
        // Object names Label214 to Label217 follow the label index.
        m_labels[k]->setObjectName(QStringLiteral("Label%1").arg(214 + k));
        m_labels[k]->setGeometry(kFieldLeft, kFirstLabelTop + kFieldStep * static_cast<int>(k), kFieldWidth,
                                 kFieldHeight);
    }
    m_address = makeEdit(this, QStringLiteral("Address218"), 0, ConnectionPanel::kAddressLimit);
    m_port = makeEdit(this, QStringLiteral("Port219"), 1, ConnectionPanel::kPortDigits);
    // The validator admits only digits or nothing; onPortChanged then clamps the number.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    connect(m_port, &QLineEdit::textChanged, this, &CRemoteMSetupDlg::onPortChanged);
    m_user = makeEdit(this, QStringLiteral("User220"), 2, ConnectionPanel::kUserLimit);
    m_password = makeEdit(this, QStringLiteral("Password221"), 3, ConnectionPanel::kPasswordEditLimit);
    m_password->setEchoMode(QLineEdit::Password);
    // Shares the port row's position but is always hidden, like the DDNS radio button.
    m_ddnsEdit = makeEdit(this, QStringLiteral("DdnsEdit223"), 1, ConnectionPanel::kAddressLimit);
    m_ddnsEdit->hide();

    m_connect = makeButton(this, skinText(caption::kConnect), QStringLiteral("Connect3005"), kConnectRect);
    m_connect->setProperty("vordelConnectCommand", true);  // a host's connect command presses it
    m_disconnect = makeButton(this, skinText(caption::kDisconnect), QStringLiteral("Disconnect3006"), kDisconnectRect);
}

// Rewrites the edit only when the number would change: "70000" becomes "65530", while an empty
// text reads as 0, clamps to 0 and is left alone. The rewrite re-enters this slot once, where the
// values then match and nothing more happens.
void CRemoteMSetupDlg::onPortChanged(const QString& text)
{
    const std::int64_t typed = ConnectionPanel::parsePort(text.toStdU16String());
    const std::int32_t kept = ConnectionPanel::clampPort(typed);
    if (kept != typed)
        m_port->setText(QString::number(kept));
}

// Shows only the tab control whose tree item is selected; a null item hides all of them, and
// controls not yet built are skipped.
void CRemoteMSetupDlg::onTreeSelection(QTreeWidgetItem* item)
{
    for (std::size_t tab = 0; tab < kSetupTabCount; ++tab) {
        if (m_tabs[tab])
            m_tabs[tab]->setVisible(item != nullptr && item == m_treeItems[tab]);
    }
}

void CRemoteMSetupDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();  // the window never closes or presses a button from the keyboard
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- SetupWindowUi ------------------------------------------------------------

ConnectionFields CRemoteMSetupDlg::panelFields() const
{
    ConnectionFields fields;
    fields.address = m_address->text().toStdU16String();
    // Read through the same parse and clamp as the edit, so the control never gets a port outside
    // 0..65530.
    fields.port = ConnectionPanel::clampPort(ConnectionPanel::parsePort(m_port->text().toStdU16String()));
    fields.user = m_user->text().toStdU16String();
    fields.password = m_password->text().toStdU16String();
    // DDNS is reported whenever MANUAL is not checked.
    fields.mode = m_manual->isChecked() ? ConnectionMode::Manual : ConnectionMode::Ddns;
    return fields;
}

void CRemoteMSetupDlg::showPanelFields(const ConnectionFields& fields)
{
    // Values are cut to the edits' limits; the password is cut to the edit's 10 units, not the 16
    // that CONNECT takes.
    m_address->setText(qt(fields.address).left(ConnectionPanel::kAddressLimit));
    m_port->setText(QString::number(fields.port));
    m_user->setText(qt(fields.user).left(ConnectionPanel::kUserLimit));
    m_password->setText(qt(fields.password).left(ConnectionPanel::kPasswordEditLimit));
    // Always switches back to MANUAL, whatever mode the fields carry.
    m_manual->setChecked(true);
    m_ddns->setChecked(false);
}

void CRemoteMSetupDlg::setPanelSwitches(PanelSwitches switches)
{
    // switches.input turns the whole entry side on or off together, CONNECT included; DISCONNECT
    // follows its own switch.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_manual, m_ddns, m_address, m_port, m_user, m_password,
                                                           m_connect})
        widget->setEnabled(switches.input);
    for (QLabel* label : m_labels)
        label->setEnabled(switches.input);
    m_disconnect->setEnabled(switches.disconnect);
}

void CRemoteMSetupDlg::showMessageBox(std::u16string_view text, std::u16string_view caption)
{
    // Opened window-modal, so this returns at once; WA_DeleteOnClose frees the box when the
    // operator dismisses it.
    auto* box = new QMessageBox(QMessageBox::NoIcon, qt(caption), qt(text), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("SetupMessageBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void CRemoteMSetupDlg::showMessagePanel(std::u16string_view text)
{
    m_tree->hide();
    // Tab controls are null until buildPages, hence the check.
    for (CDialogTabCtrl* tabs : m_tabs) {
        if (tabs)
            tabs->hide();
    }
    // The geometry is reset each time because the panel shares its area with the pages.
    m_messagePanel->setGeometry(kMessagePanelRect);
    m_messagePanel->setText(qt(text));
    m_messagePanel->show();
}

void CRemoteMSetupDlg::buildPages()
{
    // Tree order matches the SetupTab order that indexes m_tabs, so tree item k selects tab
    // control k.
    constexpr std::array<std::uint16_t, kSetupTabCount> kTreeCaptions{caption::kConfiguration, caption::kRecord,
                                                                     caption::kExternal};
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Base, kTreeBackground);
    palette.setColor(QPalette::Text, kTreeText);
    m_tree->setPalette(palette);
    for (std::size_t tab = 0; tab < kSetupTabCount; ++tab) {
        m_treeItems[tab] = new QTreeWidgetItem(m_tree, QStringList{skinText(kTreeCaptions[tab])});
        // Control IDs are 3001 plus the tab index, e.g. 3002 for the second tab; each control
        // starts hidden.
        m_tabs[tab] = new CDialogTabCtrl(3001 + static_cast<int>(tab), this);
        m_tabs[tab]->setGeometry(kTabRect);
        m_tabs[tab]->hide();
    }
    const SetupPageEnv env{*m_control, m_skin};
    // One page per page-table entry, parented to its tab control and added as that control's next
    // tab, so each control's tab order is page-table order.
    for (const SetupPageInfo& info : kSetupPages) {
        CDialogTabCtrl* tabs = tabControl(info.tab);
        SetupPageWidget* page = createSetupPage(info.id, env, tabs);
        tabs->addPage(page, skinText(info.tabCaption));
        m_pages.push_back(page);
    }
}

void CRemoteMSetupDlg::fillPages()
{
    // Asks each page to fill itself, in page-table order.
    for (SetupPageWidget* page : m_pages)
        page->fill();
}

void CRemoteMSetupDlg::showPages()
{
    // selectTab(0) shows each control's first page even though tab 0 is already current in its
    // bar.
    for (CDialogTabCtrl* tabs : m_tabs)
        tabs->selectTab(0);
    m_messagePanel->hide();
    m_tree->setGeometry(kTreeRect);
    m_tree->show();
    // setCurrentItem emits currentItemChanged only when the item changes, so onTreeSelection is
    // also called directly for the case where the first item was already current.
    m_tree->setCurrentItem(m_treeItems[0]);
    onTreeSelection(m_treeItems[0]);
}

void CRemoteMSetupDlg::sessionEnded()
{
    for (SetupPageWidget* page : m_pages)
        page->sessionEnded();
}

void CRemoteMSetupDlg::requestHostClose()
{
    // Without a close target the request is dropped.
    if (m_closeTarget)
        m_closeTarget->post(msg::WM_CLOSE_HOST);
}

} // namespace vordel::remotesetup
