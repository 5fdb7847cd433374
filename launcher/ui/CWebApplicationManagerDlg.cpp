/*
 * The launcher's main window, built from the skin, which hands every decision to a
 * LauncherController and carries out what it asks for. The constructor prepares the about action,
 * the title and the version line first. It then creates the controller, routes the message
 * window's messages to it and starts it on the first stored site. After that it sizes and masks
 * the window from the background bitmap, centres it and builds the buttons, each of which forwards
 * its command to the controller. The LauncherUi overrides open the site list, the player choice,
 * the about box and the modal or modeless hosts. Painting draws the background, the version line,
 * the site lines and, when the controller says so, the help box.
 */
#include "launcher/ui/CWebApplicationManagerDlg.h"

#include "launcher/core/HelpBoxLayout.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/core/MainWindowTexts.h"
#include "launcher/registry/SiteRegistry.h"
#include "launcher/ui/CAboutDlg.h"
#include "launcher/ui/CBmpButton.h"
#include "launcher/ui/CSiteSetup.h"
#include "launcher/ui/CSubPlayerSelect.h"
#include "launcher/ui/ControlHostDlg.h"
#include "launcher/ui/KeySwallower.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/SkinPictures.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace vordel::launcher {
namespace {

// The help box: its fill and opacity, and its bold 20-pixel font.
constexpr QRgb kHelpBoxFill = 0xFFFDE678;  // red 253, green 230, blue 120
// An opacity of 60 out of 255, about 0.235, so the background shows through the fill.
constexpr qreal kHelpBoxOpacity = 60.0 / 255.0;
constexpr int kHelpFontPixels = 20;
// The version, ID and address lines.
constexpr int kLineFontPixels = 15;
// Skin colours the texts fall back to when the skin has none.
constexpr std::uint32_t kDefaultTextColour = 0x0001FEFE;
constexpr std::uint32_t kDefaultHelpColour = 0x00460A0A;
constexpr int kAboutCommand = 16;

// The family is asked for by name; the sans-serif hint lets a system without that family
// substitute another sans-serif face. The size is in pixels, so it does not scale with screen
// resolution.
QFont skinFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

CWebApplicationManagerDlg::CWebApplicationManagerDlg(const Services& services, const QString& fileVersion)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_skin(services.skin), m_controls(services.controls),
      m_sites(services.sites), m_messages(services.messages), m_window(this)
{
    setObjectName(QStringLiteral("CWebApplicationManagerDlg"));
    new KeySwallower(this, KeySwallower::Space::Swallow);
    // The about item (the system menu's, on a window without a frame: its background menu).
    const QString aboutText = toQString(m_skin.helpString(kHelpAboutItem));
    // When the skin has no text for the item there is no action, m_aboutAction stays null, and a
    // right click opens no menu.
    if (!aboutText.isEmpty()) {
        m_aboutAction = new QAction(aboutText, this);
        m_aboutAction->setData(kAboutCommand);
        connect(m_aboutAction, &QAction::triggered, this, &CWebApplicationManagerDlg::showAbout);
    }
    setWindowIcon(QIcon(skinIcon(kSkinIcon)));
    // Two leading blanks, the same form that dialogTitle gives the launcher's dialogs.
    setWindowTitle(QStringLiteral("  ") + toQString(m_skin.helpString(kNameTitle)));
    m_version = toQString(versionLine(fileVersion.toStdU16String()));

    // The controller must exist before the handler is set, because the handler dereferences
    // m_controller for every message.
    m_controller = std::make_unique<LauncherController>(*this, m_skin, m_window);
    m_window.setHandler([this](const platform::Message& message) { return m_controller->handle(message); });
    m_controller->start(m_sites.readFirst());

    const SkinBackground background = skinBackground(kSkinBackground);
    m_background = background.picture;
    // Without a skin bitmap the window falls back to 640 by 480 pixels.
    setFixedSize(m_background.isNull() ? QSize(640, 480) : m_background.size());
    if (!background.shape.isEmpty())
        setMask(background.shape);
    // Centring reads the frame size, so it has to follow setFixedSize.
    centreMain();
    buildButtons();
}

CWebApplicationManagerDlg::~CWebApplicationManagerDlg() = default;

void CWebApplicationManagerDlg::buildButtons()
{
    for (const MainButton& entry : kMainButtons) {
        auto* button = new CBmpButton(entry.controlId, this);
        button->setText(toQString(entry.text));
        button->setSkinBitmaps(skinButtonPictures(entry.skinNumber));
        // An empty rectangle leaves the button without size: it cannot be seen or clicked.
        button->setGeometry(skinRect(m_skin, entry.skinNumber));
        button->show();
        button->setNotifyWindow(&m_window);
        const MainCommand command = entry.command;
        // The command is captured by value, and a click only forwards it to the controller.
        connect(button, &CBmpButton::clicked, this, [this, command] { m_controller->command(command); });
        // Keyed by control id; a repeated id would replace the earlier pointer in the map, though
        // both buttons stay children.
        m_buttons[entry.controlId] = button;
    }
}

CBmpButton* CWebApplicationManagerDlg::button(int controlId) const
{
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

ControlHostDlg* CWebApplicationManagerDlg::openHostWindow() const
{
    // Null both when no host is open and when the open host is not a ControlHostDlg.
    return dynamic_cast<ControlHostDlg*>(m_controller->openHost());
}

std::unique_ptr<ToolHost> CWebApplicationManagerDlg::createHost(const HostRequest& request)
{
    // A modeless host, owned by the returned pointer, with this window as its Qt parent.
    return std::make_unique<ControlHostDlg>(request, m_controls, m_skin, m_window, this);
}

void CWebApplicationManagerDlg::runModalHost(const HostRequest& request)
{
    // A modal host on the stack: runModal returns once it has closed, and it is destroyed when
    // this call ends.
    ControlHostDlg host(request, m_controls, m_skin, m_window, this);
    host.runModal();
}

std::optional<SiteRecord> CWebApplicationManagerDlg::runSiteList()
{
    CSiteSetup dialog(m_skin, m_messages, m_sites, this);
    // Any result other than Accepted, such as a cancel or a close, means no site.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenSite();
}

PlayerChoice CWebApplicationManagerDlg::runPlayerChoice()
{
    CSubPlayerSelect choice(m_skin, this);
    return choice.choose();
}

void CWebApplicationManagerDlg::showAbout()
{
    CAboutDlg about(m_skin, this);
    about.exec();
}

void CWebApplicationManagerDlg::setMainShown(bool shown)
{
    setVisible(shown);
}

void CWebApplicationManagerDlg::setMainEnabled(bool enabled)
{
    setEnabled(enabled);
}

void CWebApplicationManagerDlg::centreMain()
{
    if (const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen())
        move(where->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
}

platform::Rect CWebApplicationManagerDlg::mainGeometry() const
{
    const QRect frame = frameGeometry();
    // The right and bottom edges are exclusive. For example, a frame at (10,20) of size 640 by 480
    // gives {10,20,650,500}.
    return platform::Rect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CWebApplicationManagerDlg::repaint(const platform::Rect& area)
{
    update(toQRect(area));
}

void CWebApplicationManagerDlg::endProgram()
{
    // The window is hidden before the signal, so it is gone by the time a listener ends the
    // program.
    hide();
    emit endRequested();
}

void CWebApplicationManagerDlg::drawSkinText(QPainter& painter, std::uint16_t number, std::uint32_t fallback,
                                             const QString& text)
{
    const QRect area = skinRect(m_skin, number);
    // A skin that does not list the rectangle leaves the text undrawn.
    if (area.isNull())
        return;
    painter.setPen(fromColorRef(m_skin.colour(number, fallback)));
    // Drawn from the rectangle's top left, whole: the skin's rectangles are smaller than some texts.
    painter.drawText(QRect(area.topLeft(), QSize(width() - area.left(), area.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
}

void CWebApplicationManagerDlg::paintSiteLines(QPainter& painter)
{
    // No site loaded means no ID or address lines.
    if (!m_controller->siteLoaded())
        return;
    const SiteRecord& site = m_controller->currentSite();
    drawSkinText(painter, kSkinUserIdLine, kDefaultTextColour, toQString(userIdLine(site.userId)));
    drawSkinText(painter, kSkinAddressLine, kDefaultTextColour, toQString(addressLine(site.address)));
}

void CWebApplicationManagerDlg::paintHelpBox(QPainter& painter)
{
    const std::optional<platform::Rect> area = m_skin.rect(kSkinHelpBox);
    if (!area || area->isEmpty())
        return;
    const HelpBoxLayout layout = layoutHelpBox(*area, m_controller->helpText());
    // save and restore keep the reduced opacity to the fill, so the help text is drawn fully
    // opaque.
    painter.save();
    painter.setOpacity(kHelpBoxOpacity);
    painter.fillRect(toQRect(layout.box), QColor::fromRgb(kHelpBoxFill));
    painter.restore();
    painter.setFont(skinFont(kHelpFontPixels, true));
    painter.setPen(fromColorRef(m_skin.colour(kSkinHelpBox, kDefaultHelpColour)));
    for (const HelpBoxLayout::Line& line : layout.lines)
        painter.drawText(toQRect(line.strip), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, toQString(line.text));
}

void CWebApplicationManagerDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_background.isNull())
        painter.drawPixmap(skinRect(m_skin, kSkinBackground).topLeft(), m_background);
    // drawSkinText sets no font, so this one serves both the version line and the site lines; the
    // help box sets its own.
    painter.setFont(skinFont(kLineFontPixels, true));
    drawSkinText(painter, kSkinVersion, kDefaultTextColour, m_version);
    paintSiteLines(painter);
    if (m_controller->helpShown())
        paintHelpBox(painter);
}

void CWebApplicationManagerDlg::mousePressEvent(QMouseEvent* event)
{
    // Without an about action a right click does nothing, since it is not the left button either.
    if (event->button() == Qt::RightButton && m_aboutAction) {
        QMenu menu(this);
        menu.addAction(m_aboutAction);
        menu.exec(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset keeps the grabbed point under the cursor. For example, with the frame at
        // (100,100) and a click at (150,120) the offset is (50,20), and a move to (300,200) puts
        // the frame at (250,180).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void CWebApplicationManagerDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void CWebApplicationManagerDlg::mouseReleaseEvent(QMouseEvent*)
{
    // Any button release ends the drag.
    m_dragging = false;
}

} // namespace vordel::launcher
