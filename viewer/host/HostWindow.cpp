/*
 * Hosts a single embedded control in a fixed-size top-level window and finds the parts of that
 * control a host needs to drive it, by Qt properties and class names. open() replaces any control
 * already held and sizes the window to what the control shows. The free functions search any
 * widget tree, and the member versions apply them to the current control. Close requests from the
 * control are counted and turned into a queued close of the window.
 */
#include "viewer/host/HostWindow.h"

#include "common/Messages.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QVariant>

namespace zazviewer {

HostWindow::HostWindow()
{
    setObjectName(QStringLiteral("ZazViewerHost"));
    setWindowTitle(QStringLiteral("ZAZ Viewer"));
    setFixedSize(kWidth, kHeight);
}

HostWindow::~HostWindow()
{
    closeControl();
}

bool HostWindow::open(const platform::embedding::ControlRegistry& registry, const std::string& classId,
                      std::string* error)
{
    // Only one control at a time: the previous one goes before the new one is created.
    closeControl();
    m_control = platform::embedding::createControl(registry, classId, this, this, error);
    if (!m_control)
        return false;
    if (QWidget* widget = m_control->widget()) {
        widget->move(0, 0);
        widget->show();
        // A control's children may reach past its own rectangle (the viewer's bordered view does).
        const QRect shown = widget->rect().united(widget->childrenRect());
        // An empty rectangle leaves the window at its previous fixed size.
        if (!shown.isEmpty())
            setFixedSize(shown.size());
    }
    return true;
}

void HostWindow::closeControl()
{
    m_control.reset();
}

platform::Window* findViewMessageWindow(const QWidget& holder)
{
    const QList<QObject*> candidates = holder.findChildren<QObject*>();
    for (QObject* object : candidates) {
        // findChildren searches recursively, so the first object anywhere below the holder that
        // carries the property wins; the property holds the window's address as an integer.
        const QVariant handle = object->property("vordelMessageWindow");
        if (handle.isValid())
            return reinterpret_cast<platform::Window*>(handle.value<quintptr>());
    }
    return nullptr;
}

QWidget* findDisplaySurface(const QWidget& holder)
{
    for (QWidget* child : holder.findChildren<QWidget*>()) {
        // Matched by class-name suffix, so the first widget in findChildren order whose class name
        // ends that way is returned.
        if (QString::fromLatin1(child->metaObject()->className()).endsWith(QStringLiteral("DisplaySurface")))
            return child;
    }
    return nullptr;
}

bool postConnectCommand(const QWidget& holder)
{
    constexpr platform::WParam kConnectCommand = 20000;
    // The viewer takes its connect command as a click message; the setup
    // control marks its CONNECT button.
    if (platform::Window* window = findViewMessageWindow(holder))
        return window->post(vordel::msg::UM_BUTTON_CLICK, kConnectCommand, 0);
    for (QAbstractButton* button : holder.findChildren<QAbstractButton*>()) {
        if (button->property("vordelConnectCommand").toBool())
            return QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
    return false;
}

platform::Window* HostWindow::viewMessageWindow() const
{
    if (!m_control || !m_control->widget())
        return nullptr;
    return findViewMessageWindow(*m_control->widget());
}

bool HostWindow::postConnect() const
{
    // False without searching when there is no control or it has no widget.
    return m_control && m_control->widget() && postConnectCommand(*m_control->widget());
}

void HostWindow::closeRequested()
{
    // Counted before the close is queued, so closeRequests() already reflects this request when it
    // returns.
    ++m_closeRequests;
    // Deferred so the window does not close while the control's own call is still running.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

} // namespace zazviewer
