/*
 * Gives the setup control's window its object name and paints each exposed region white, beneath
 * the setup window that covers it.
 */
#include "remotesetup/control/RemoteSetupControlWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace vordel::remotesetup {

RemoteSetupControlWindow::RemoteSetupControlWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Vordel_RemoteSetupCtrl"));
}

void RemoteSetupControlWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

} // namespace vordel::remotesetup
