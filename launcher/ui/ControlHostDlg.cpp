/*
 * Builds the host window for one tool type from the hosts' table. It names and titles the window,
 * creates the embedded control by its class identifier, and hands it either the site's connection
 * or the player choice. It then sizes the window to its skin rectangle and centres it. closeHost
 * is the one way a host ends, and it runs at most once. It hides the window, shrinks it to
 * nothing, posts WM_HOST_CLOSED and ends any modal run. closeEvent, reject and the queued
 * closeRequested all lead there. showHost, placeHost and runModal do nothing once the host is
 * closed.
 */
#include "launcher/ui/ControlHostDlg.h"

#include "common/Messages.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/core/MainButtons.h"
#include "launcher/ui/KeySwallower.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/SkinPictures.h"
#include "platform/Window.h"
#include "platform/embedding/ConnectionHandOver.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QScreen>

#include <stdexcept>
#include <string>

namespace vordel::launcher {
namespace {

namespace embedding = platform::embedding;

// The player control's default property: the player choice.
constexpr int kDispPlayerChoice = 0;

// The exception leaves the constructor, so the caller gets no host.
void setOrThrow(embedding::EmbeddedControl& control, int dispId, const embedding::DispValue& value)
{
    if (!control.setProperty(dispId, value))
        throw std::runtime_error("the control refused property " + std::to_string(dispId));
}

} // namespace

ControlHostDlg::ControlHostDlg(const HostRequest& request, const embedding::ControlRegistry& controls,
                               const LauncherSkin& skin, platform::Window& mainWindow, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint), m_type(request.type), m_mainWindow(mainWindow)
{
    const HostDescription& description = hostDescription(request.type);
    setObjectName(QString::fromLatin1(description.className.data(), static_cast<qsizetype>(description.className.size())));
    new KeySwallower(this, KeySwallower::Space::Swallow);
    setWindowIcon(QIcon(skinIcon(kSkinIcon)));
    setWindowTitle(toQString(skin.nameString(description.nameString)));
    // A WebSearch host closes while it is being built: its notice is posted at once, and closeHost
    // does not hide it.
    if (request.type == HostType::WebSearch) {
        closeHost();  // it has nothing to show and closes at once
        return;
    }
    // An empty class identifier gives a host without a control, which is only placed.
    if (!description.classId.empty()) {
        createControl(request, controls);
        // The reason for the failure stays in m_creationError, and the host closes before any
        // hand-over.
        if (!m_control) {
            closeHost();
            return;
        }
        handOver(request);
    }
    placeOnSkinRect(skin);
}

ControlHostDlg::~ControlHostDlg()
{
    m_control.reset();  // the control disconnects and releases its libraries while the host still exists
}

void ControlHostDlg::createControl(const HostRequest& request, const embedding::ControlRegistry& controls)
{
    const HostDescription& description = hostDescription(request.type);
    m_control = embedding::createControl(controls, std::string(description.classId), this, this, &m_creationError);
    if (!m_control)
        return;
    if (QWidget* widget = m_control->widget()) {
        widget->setProperty("vordelChildId", description.childId);
        // Fixed at the host's origin with the constant control size, whatever size the window ends
        // up with.
        widget->setGeometry(0, 0, kControlWidth, kControlHeight);
        widget->show();
    }
}

void ControlHostDlg::handOver(const HostRequest& request)
{
    const HostProperties properties = hostDescription(request.type).properties;
    if (properties == HostProperties::PlayerChoice) {
        // Any nonzero stored choice is handed over as true.
        setOrThrow(*m_control, kDispPlayerChoice, request.site.playerChoice != 0);
        return;
    }
    if (!request.site.usable())
        return;  // an unusable site opens the tool unconnected
    // Hosts of type ConnectionPort32 get the port as an unsigned 32-bit number; the others get the
    // request's port text.
    const embedding::DispValue port = properties == HostProperties::ConnectionPort32
                                          ? embedding::DispValue(static_cast<std::uint32_t>(request.site.port))
                                          : embedding::DispValue(request.portText);
    const auto refused = embedding::handOverConnection(
        *m_control, {request.site.address, port, request.site.userId, request.site.password});
    // refused holds the id of the property the control turned down.
    if (refused)
        throw std::runtime_error("the control refused property " + std::to_string(*refused));
}

void ControlHostDlg::placeOnSkinRect(const LauncherSkin& skin)
{
    const std::optional<std::uint16_t> number = hostDescription(m_type).skinRect;
    const QRect rect = number ? skinRect(skin, *number) : QRect();
    // An empty or missing skin rectangle leaves the window at its current size.
    if (!rect.isEmpty())
        resize(rect.size());
    const QWidget* owner = parentWidget();
    // The window is centred over a visible owner, otherwise over its screen's free area; with
    // neither, it is centred on the origin.
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry()
                         : screen()                  ? screen()->availableGeometry()
                                                     : QRect();
    move(around.center() - QRect(QPoint(), size()).center());
}

void ControlHostDlg::closeHost()
{
    if (m_closed)
        return;  // one close, one notice
    m_closed = true;
    if (m_type != HostType::WebSearch)
        hide();
    setGeometry(0, 0, 0, 0);
    m_mainWindow.post(msg::WM_HOST_CLOSED);
    done(QDialog::Accepted);  // ends a modal run; a modeless host just stays hidden
}

void ControlHostDlg::showHost()
{
    if (!m_closed)
        show();
}

void ControlHostDlg::placeHost(const platform::Rect& rect)
{
    if (!m_closed)
        setGeometry(toQRect(rect));
}

void ControlHostDlg::closeRequested()
{
    // Queued so that the close runs after the control's own call has returned, not while the
    // control is still on the stack.
    QMetaObject::invokeMethod(this, [this] { closeHost(); }, Qt::QueuedConnection);
}

void ControlHostDlg::runModal()
{
    if (!m_closed)
        exec();
}

void ControlHostDlg::closeEvent(QCloseEvent* event)
{
    closeHost();
    // closeHost has already done its work, so the close is let through.
    event->accept();
}

void ControlHostDlg::reject()
{
    // Escape and other rejects go through closeHost, so the main window still gets its notice.
    closeHost();
}

} // namespace vordel::launcher
