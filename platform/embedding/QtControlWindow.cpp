/*
 * A widget named after its control that fills each region it is asked to repaint with white, under
 * whatever child covers it.
 */
#include "platform/embedding/QtControlWindow.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform::embedding {

QtControlWindow::QtControlWindow(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
}

void QtControlWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

} // namespace platform::embedding
