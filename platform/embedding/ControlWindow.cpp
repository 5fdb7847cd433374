/*
 * A named child widget that paints every region Qt asks it to repaint plain white.
 */
#include "platform/embedding/ControlWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform::embedding {

ControlWindow::ControlWindow(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
}

void ControlWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

} // namespace platform::embedding
