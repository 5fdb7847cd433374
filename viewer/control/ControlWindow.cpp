/*
 * A named Qt widget that fills each repainted region with white, beneath the view that covers it.
 */
#include "viewer/control/ControlWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace viewer {

ControlWindow::ControlWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VordelZAZClientCtrl"));
}

void ControlWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

} // namespace viewer
