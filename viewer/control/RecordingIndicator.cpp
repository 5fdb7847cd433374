/*
 * A fixed-size "REC" badge painted by hand: a rounded translucent plate, a red dot and white bold
 * text. It is sized once from the text width, lets mouse events through, and is moved only by its
 * owner through placeAt.
 */
#include "viewer/control/RecordingIndicator.h"

#include <QPainter>

namespace viewer {

namespace {
// Alpha 190 of 255 leaves the picture faintly visible through the plate.
const QColor kPlate(0, 0, 0, 190);
const QColor kDot(230, 30, 30);
const QColor kText(255, 255, 255);
constexpr int kDotSize = 10;
}

RecordingIndicator::RecordingIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordingIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    setFont(bold);
    const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("REC"));
    // The 34 extra pixels cover the 24 before the text (margin and dot) and the 6 after it, with a
    // little to spare.
    resize(textWidth + 34, 22);
}

void RecordingIndicator::placeAt(QWidget* parent, QPoint centre)
{
    // Reparenting only on a change matters because setParent hides the widget; callers set
    // visibility afterwards.
    if (parentWidget() != parent)
        setParent(parent);
    move(centre - QPoint(width() / 2, height() / 2));
    raise();
}

void RecordingIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlate);
    painter.drawRoundedRect(rect(), 4, 4);
    painter.setBrush(kDot);
    // The dot sits 8 pixels from the left and is centred vertically: with height 22, y = (22 - 10)
    // / 2 = 6.
    painter.drawEllipse(QRect(8, (height() - kDotSize) / 2, kDotSize, kDotSize));
    painter.setPen(kText);
    painter.drawText(rect().adjusted(24, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("REC"));
}

} // namespace viewer
