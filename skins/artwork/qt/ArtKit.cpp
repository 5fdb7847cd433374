/*
 * Draws the generator's pictures with QPainter and a small palette of theme colours. drawButtonSet
 * calls drawButton once for each state. drawButton picks colours through faceFor and a shape
 * through facePath, paints a shadow, a gradient face and a state accent, then hands an inner area
 * and the state's ink colour to a Content callback. The Content builders wrap text, icon or
 * icon-plus-text drawing in such callbacks. The icon functions draw inside the largest square that
 * fits their area and scale every size from that square. solid and stroke set the pen and brush
 * that the next draw call uses, so they must come before it.
 */
#include "skins/artwork/qt/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace vordel::artwork {

namespace theme {
// The shared dark palette. Each call builds a new QColor, so callers can change the result freely.
QColor window() { return QColor(0x0D, 0x12, 0x18); }
QColor panel() { return QColor(0x18, 0x20, 0x2A); }
QColor panelEdge() { return QColor(0x2E, 0x3C, 0x4C); }
QColor well() { return QColor(0x05, 0x08, 0x0C); }
QColor accent() { return QColor(0x2F, 0xA4, 0xE7); }
QColor warm() { return QColor(0xF2, 0xA9, 0x3B); }
QColor danger() { return QColor(0xD9, 0x3F, 0x45); }
QColor ok() { return QColor(0x2E, 0xA0, 0x4E); }
QColor text() { return QColor(0xE4, 0xEB, 0xF2); }
QColor dimText() { return QColor(0x86, 0x96, 0xA8); }
} // namespace theme

namespace {

struct Face {
    QColor top;
    QColor bottom;
    QColor border;
    QColor ink;
};

Face faceFor(State state, const ButtonStyle& style)
{
    // An invalid tint means the default slate face. A valid tint sets the top colour and derives
    // the bottom and border colours from it.
    const bool tinted = style.tint.isValid();
    const QColor baseTop = tinted ? style.tint : QColor(0x2C, 0x39, 0x49);
    const QColor baseBottom = tinted ? style.tint.darker(170) : QColor(0x1A, 0x23, 0x2E);
    switch (state) {
    case State::Normal:
        return {baseTop, baseBottom, tinted ? style.tint.lighter(125) : QColor(0x44, 0x57, 0x6D), theme::text()};
    case State::Hover:
        return {baseTop.lighter(140), baseBottom.lighter(150), theme::accent().lighter(120), QColor(Qt::white)};
    case State::Pressed:
        // The pressed face swaps the gradient so the darker colour is on top, which makes the
        // button look sunken. The ink turns white on tinted faces and light accent otherwise.
        return {baseBottom.darker(150), baseTop.darker(120), theme::accent(), tinted ? QColor(Qt::white) : theme::accent().lighter(145)};
    case State::Disabled:
        // The disabled face ignores the tint entirely.
        return {QColor(0x1C, 0x20, 0x26), QColor(0x17, 0x1A, 0x1F), QColor(0x2C, 0x31, 0x38), QColor(0x55, 0x5C, 0x66)};
    }
    // Only reached for a value outside the four states; it returns default-constructed colours.
    return {};
}

QPainterPath facePath(const QRectF& r, const ButtonStyle& style)
{
    QPainterPath path;
    // A circle uses the shorter side, centred, so a 40 × 20 area gives a 20-pixel circle rather
    // than an ellipse.
    if (style.shape == Shape::Circle) {
        const qreal d = std::min(r.width(), r.height());
        path.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    } else if (style.shape == Shape::Flat) {
        path.addRect(r);
    } else {
        path.addRoundedRect(r, style.radius, style.radius);
    }
    return path;
}

QRectF square(const QRectF& a)
{
    // Largest square centred in a. For a 40 × 20 area this is the 20 × 20 square starting 10
    // pixels in from the left.
    const qreal s = std::min(a.width(), a.height());
    return QRectF(a.center().x() - s / 2, a.center().y() - s / 2, s, s);
}

void triangle(QPainter& p, QPointF tip, qreal width, qreal height, bool right)
{
    QPainterPath path;
    // The base stands width away from the tip, on the side opposite the pointing direction. right
    // = true puts the base to the left, so the triangle points right.
    const qreal back = right ? tip.x() - width : tip.x() + width;
    path.moveTo(tip);
    path.lineTo(back, tip.y() - height / 2);
    path.lineTo(back, tip.y() + height / 2);
    path.closeSubpath();
    p.drawPath(path);
}

void solid(QPainter& p, const QColor& ink)
{
    // Sets only the pen and brush. The shape drawn next gets a fill and no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
}

void stroke(QPainter& p, const QColor& ink, qreal width)
{
    // Round caps and joins keep short strokes in small icons from looking clipped. The brush is
    // cleared so closed shapes are outlined and not filled.
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

} // namespace

QFont font(qreal pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is rounded and held to at least 1 pixel, because QFont rejects a pixel size below
    // 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void drawFittedText(QPainter& painter, const QRectF& area, const QString& text, const QColor& ink, qreal pixelSize,
                    bool bold, int align)
{
    QFont f = font(pixelSize, bold);
    // Shrinks one pixel at a time until the advance fits the area width, never going below 6
    // pixels. Text still too wide at 6 pixels is drawn at that size and may overflow.
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(text) > area.width())
        f.setPixelSize(f.pixelSize() - 1);
    painter.setFont(f);
    painter.setPen(ink);
    painter.drawText(area, align, text);
}

QImage crop(const QImage& image, const QRect& rect)
{
    return image.copy(rect);
}

QImage drawButton(const QImage& base, State state, const Content& content, const ButtonStyle& style)
{
    // Paints on a premultiplied ARGB copy so the translucent shadow and highlight blend. The base
    // image supplies whatever shows outside a rounded or circular face.
    QImage img = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const Face face = faceFor(state, style);
    // The half-pixel offset puts 1-pixel pens on pixel centres, so the border is crisp. The face
    // spans the whole image.
    const QRectF r(0.5, 0.5, img.width() - 1.0, img.height() - 1.0);
    const QPainterPath path = facePath(r, style);

    // Drop shadow under a raised face.
    if (state != State::Pressed && style.shape != Shape::Flat) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        // The shadow path sits 1 pixel lower and the face below is drawn 1 pixel shorter, so only
        // a 1-pixel dark rim shows under the face. Pressed and Flat faces skip the shadow.
        p.drawPath(facePath(r.adjusted(0, 1, 0, 0), style));
    }
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, face.top);
    gradient.setColorAt(1, face.bottom);
    p.setBrush(gradient);
    p.setPen(QPen(face.border, 1));
    p.drawPath(facePath(r.adjusted(0, 0, 0, -1), style));

    if (state == State::Normal || state == State::Hover) {
        // A thin light line along the top edge: the face looks raised.
        p.setClipPath(facePath(r.adjusted(1, 1, -1, -1), style));
        p.setPen(QPen(QColor(255, 255, 255, state == State::Hover ? 70 : 40), 1));
        p.drawLine(QPointF(r.left() + 2, r.top() + 1.5), QPointF(r.right() - 2, r.top() + 1.5));
        p.setClipping(false);
    } else if (state == State::Pressed) {
        // Inset: dark inner shadow along the top and left, accent glow inside.
        p.setClipPath(facePath(r.adjusted(1, 1, -1, -2), style));
        // A 3-pixel translucent pen along the top and left edges, clipped to the face, reads as an
        // inner shadow.
        p.setPen(QPen(QColor(0, 0, 0, 150), 3));
        p.drawLine(QPointF(r.left(), r.top() + 1), QPointF(r.right(), r.top() + 1));
        p.drawLine(QPointF(r.left() + 1, r.top()), QPointF(r.left() + 1, r.bottom()));
        QRadialGradient glow(r.center(), std::max(r.width(), r.height()) * 0.6);
        QColor accent = theme::accent();
        accent.setAlpha(70);
        glow.setColorAt(0, accent);
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        // The glow fades from translucent accent at the centre to transparent at 0.6 of the longer
        // side.
        p.fillRect(r, glow);
        p.setClipping(false);
    }

    // Inner area for the content. On a 40 × 20 base, r is (0.5, 0.5, 39 × 19), so the area is 33 ×
    // 12 starting at (3.5, 3.5). Circles use their square inset by 4 instead.
    QRectF area = r.adjusted(3, 3, -3, -4);
    if (style.shape == Shape::Circle)
        area = square(r).adjusted(4, 4, -4, -4);
    if (state == State::Pressed)
        area.translate(1, 1);
    if (content)
        content(p, area, face.ink);
    p.end();
    // The result is opaque RGB32, so the alpha is dropped before quantizing.
    return img.convertToFormat(QImage::Format_RGB32);
}

std::array<QImage, 4> drawButtonSet(const QImage& base, const Content& content, const ButtonStyle& style)
{
    std::array<QImage, 4> set;
    // Slot i holds the face for kStates[i]. Base, content and style are the same for all four, so
    // only the state differs.
    for (std::size_t i = 0; i < 4; ++i)
        set[i] = drawButton(base, kStates[i], content, style);
    return set;
}

void fillWindowBackground(QPainter& painter, const QRectF& area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    // A vertical gradient, slightly lighter at the top than the window colour at the bottom.
    gradient.setColorAt(0, QColor(0x16, 0x1E, 0x28));
    gradient.setColorAt(1, theme::window());
    painter.fillRect(area, gradient);
}

void fillPanel(QPainter& painter, const QRectF& area, qreal radius)
{
    // save and restore keep the antialias hint, brush and pen from affecting the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(0x1D, 0x27, 0x33));
    gradient.setColorAt(1, theme::panel());
    painter.setBrush(gradient);
    painter.setPen(QPen(theme::panelEdge(), 1));
    // The half-pixel inset keeps the 1-pixel edge inside area.
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void fillWell(QPainter& painter, const QRectF& area, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(theme::well());
    painter.setPen(QPen(QColor(0x33, 0x42, 0x53), 1));
    // The rectangle grows half a pixel outward, unlike fillPanel, so the border frames the area
    // without covering it. A dark line inside the top edge then makes the well look recessed.
    painter.drawRoundedRect(area.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.drawLine(QPointF(area.left() + 1, area.top() + 0.5), QPointF(area.right() - 1, area.top() + 0.5));
    painter.restore();
}

void drawSectionTitle(QPainter& painter, const QRectF& area, const QString& title)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(11));
    painter.setPen(theme::accent());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
    // Measures with the same font(11) that drew the title, so the rule starts 8 pixels past the
    // end of the text. It runs to the right edge at the vertical centre.
    const qreal textEnd = area.left() + QFontMetricsF(font(11)).horizontalAdvance(title) + 8;
    painter.setPen(QPen(theme::panelEdge(), 1));
    painter.drawLine(QPointF(textEnd, area.center().y() + 0.5), QPointF(area.right(), area.center().y() + 0.5));
    painter.restore();
}

namespace icon {

void play(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    // The tip sits 12% in from the right edge. The triangle spans 70% of the square's width and
    // 80% of its height.
    triangle(p, QPointF(s.right() - s.width() * 0.12, s.center().y()), s.width() * 0.7, s.height() * 0.8, true);
}

void playBackward(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    triangle(p, QPointF(s.left() + s.width() * 0.12, s.center().y()), s.width() * 0.7, s.height() * 0.8, false);
}

void pause(QPainter& p, const QRectF& a, const QColor& ink)
{
    // The square shrinks by 8% of the area height on every side. The two bars are each 32% of its
    // width, set 8% in from each side.
    const QRectF s = square(a).adjusted(a.height() * 0.08, a.height() * 0.08, -a.height() * 0.08, -a.height() * 0.08);
    solid(p, ink);
    const qreal bar = s.width() * 0.32;
    p.drawRoundedRect(QRectF(s.left() + s.width() * 0.08, s.top(), bar, s.height()), 1, 1);
    p.drawRoundedRect(QRectF(s.right() - s.width() * 0.08 - bar, s.top(), bar, s.height()), 1, 1);
}

void stop(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    p.drawRoundedRect(s.adjusted(s.width() * 0.14, s.height() * 0.14, -s.width() * 0.14, -s.height() * 0.14), 2, 2);
}

void fastForward(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    // The first tip is just right of centre and each triangle is half the width, so the second
    // triangle, tipped at the right edge, touches the first.
    triangle(p, QPointF(s.center().x() + s.width() * 0.02, s.center().y()), s.width() * 0.5, s.height() * 0.72, true);
    triangle(p, QPointF(s.right(), s.center().y()), s.width() * 0.5, s.height() * 0.72, true);
}

void fastBackward(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    triangle(p, QPointF(s.center().x() - s.width() * 0.02, s.center().y()), s.width() * 0.5, s.height() * 0.72, false);
    triangle(p, QPointF(s.left(), s.center().y()), s.width() * 0.5, s.height() * 0.72, false);
}

void stepForward(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    triangle(p, QPointF(s.right() - s.width() * 0.26, s.center().y()), s.width() * 0.55, s.height() * 0.72, true);
    // The bar sits to the right of the triangle's tip, 14% of the width wide.
    p.drawRect(QRectF(s.right() - s.width() * 0.2, s.center().y() - s.height() * 0.36, s.width() * 0.14, s.height() * 0.72));
}

void stepBackward(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    triangle(p, QPointF(s.left() + s.width() * 0.26, s.center().y()), s.width() * 0.55, s.height() * 0.72, false);
    // Mirrors stepForward, with the bar 6% in from the left edge.
    p.drawRect(QRectF(s.left() + s.width() * 0.06, s.center().y() - s.height() * 0.36, s.width() * 0.14, s.height() * 0.72));
}

namespace {
void speedGauge(QPainter& p, const QRectF& a, const QColor& ink, bool faster)
{
    const QRectF s = square(a);
    stroke(p, ink, std::max(1.5, s.width() * 0.09));
    // The dial extends half the square's height below it, so its centre lies low in the square and
    // only its upper half-arc (0 to 180 degrees, in sixteenths of a degree) is drawn.
    const QRectF dial = s.adjusted(s.width() * 0.06, s.height() * 0.16, -s.width() * 0.06, s.height() * 0.5);
    p.drawArc(dial, 0, 180 * 16);
    const QPointF hub(dial.center().x(), dial.center().y());
    const qreal angle = qDegreesToRadians(faster ? 35.0 : 145.0);
    const qreal len = dial.width() * 0.42;
    // The screen's y axis points down, so the sine is subtracted. 35 degrees leans the needle
    // right for faster, and 145 degrees leans it left for slower.
    p.drawLine(hub, QPointF(hub.x() + std::cos(angle) * len, hub.y() - std::sin(angle) * len));
    solid(p, ink);
    p.drawEllipse(hub, s.width() * 0.08, s.width() * 0.08);
}
} // namespace

void slower(QPainter& p, const QRectF& a, const QColor& ink)
{
    speedGauge(p, a, ink, false);
}

void faster(QPainter& p, const QRectF& a, const QColor& ink)
{
    speedGauge(p, a, ink, true);
}

void arrow(QPainter& p, const QRectF& a, const QColor& ink, qreal degrees)
{
    const QRectF s = square(a);
    p.save();
    p.translate(s.center());
    p.rotate(degrees);
    // The arrow is built pointing up around the square's centre. Positive degrees rotate it
    // clockwise on screen, so 90 points right and 180 points down.
    const qreal r = s.width() / 2;
    QPainterPath path;
    path.moveTo(0, -r * 0.9);
    path.lineTo(r * 0.75, r * 0.05);
    path.lineTo(r * 0.28, r * 0.05);
    path.lineTo(r * 0.28, r * 0.85);
    path.lineTo(-r * 0.28, r * 0.85);
    path.lineTo(-r * 0.28, r * 0.05);
    path.lineTo(-r * 0.75, r * 0.05);
    path.closeSubpath();
    solid(p, ink);
    p.drawPath(path);
    p.restore();
}

void chevron(QPainter& p, const QRectF& a, const QColor& ink, qreal degrees)
{
    const QRectF s = square(a);
    p.save();
    p.translate(s.center());
    p.rotate(degrees);
    const qreal r = s.width() / 2;
    QPainterPath path;
    path.moveTo(-r * 0.6, r * 0.3);
    path.lineTo(0, -r * 0.35);
    path.lineTo(r * 0.6, r * 0.3);
    // Like arrow, an unrotated chevron points up. The stroke width is at least 2 pixels so small
    // chevrons stay visible.
    stroke(p, ink, std::max(2.0, r * 0.3));
    p.drawPath(path);
    p.restore();
}

void zoom(QPainter& p, const QRectF& a, const QColor& ink, bool in)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.6, s.width() * 0.11);
    stroke(p, ink, w);
    const QRectF lens(s.left() + s.width() * 0.06, s.top() + s.height() * 0.06, s.width() * 0.6, s.height() * 0.6);
    p.drawEllipse(lens);
    p.setPen(QPen(ink, w * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lens.right() - w * 0.2, lens.bottom() - w * 0.2), QPointF(s.right() - w * 0.6, s.bottom() - w * 0.6));
    p.setPen(QPen(ink, w * 0.9, Qt::SolidLine, Qt::FlatCap));
    const QPointF c = lens.center();
    // Every lens gets a horizontal bar; zooming in adds the vertical bar to make a plus.
    const qreal arm = lens.width() * 0.26;
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    if (in)
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

void focus(QPainter& p, const QRectF& a, const QColor& ink, bool near)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.5, s.width() * 0.09);
    stroke(p, ink, w);
    // Corner brackets of a focus frame.
    const QRectF f = s.adjusted(w, w, -w, -w);
    // Each corner bracket has arms 28% of the frame's side. The frame is inset by the stroke
    // width, so the strokes stay inside the square.
    const qreal k = f.width() * 0.28;
    p.drawPolyline(QPolygonF({QPointF(f.left(), f.top() + k), f.topLeft(), QPointF(f.left() + k, f.top())}));
    p.drawPolyline(QPolygonF({QPointF(f.right() - k, f.top()), f.topRight(), QPointF(f.right(), f.top() + k)}));
    p.drawPolyline(QPolygonF({QPointF(f.left(), f.bottom() - k), f.bottomLeft(), QPointF(f.left() + k, f.bottom())}));
    p.drawPolyline(QPolygonF({QPointF(f.right() - k, f.bottom()), f.bottomRight(), QPointF(f.right(), f.bottom() - k)}));
    const QPointF c = f.center();
    if (near) {
        solid(p, ink);
        p.drawEllipse(c, f.width() * 0.2, f.width() * 0.2);
    } else {
        // Far focus draws two unfilled rings, because stroke cleared the brush. Near focus draws
        // one filled dot.
        p.setPen(QPen(ink, w));
        p.drawEllipse(c, f.width() * 0.1, f.width() * 0.1);
        p.drawEllipse(c, f.width() * 0.25, f.width() * 0.25);
    }
}

void freeze(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal r = s.width() * 0.46;
    stroke(p, ink, std::max(1.5, s.width() * 0.08));
    p.save();
    p.translate(s.center());
    // Draws one spoke with a V near its tip, then turns 60 degrees. Six turns cover the full
    // circle.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(QPointF(0, 0), QPointF(0, -r));
        p.drawLine(QPointF(0, -r * 0.6), QPointF(r * 0.22, -r * 0.82));
        p.drawLine(QPointF(0, -r * 0.6), QPointF(-r * 0.22, -r * 0.82));
        p.rotate(60);
    }
    p.restore();
}

void sequence(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a).adjusted(a.height() * 0.08, a.height() * 0.08, -a.height() * 0.08, -a.height() * 0.08);
    const qreal w = std::max(1.6, s.width() * 0.1);
    stroke(p, ink, w);
    // Two 150-degree arcs, from 30 to 180 and from 210 to 360 degrees, leave gaps just above 0 and
    // 180 degrees.
    p.drawArc(s, 30 * 16, 150 * 16);
    p.drawArc(s, 210 * 16, 150 * 16);
    solid(p, ink);
    const qreal r = s.width() / 2;
    const QPointF c = s.center();
    auto head = [&](qreal deg, qreal dir) {
        const qreal rad = qDegreesToRadians(deg);
        const QPointF at(c.x() + std::cos(rad) * r, c.y() - std::sin(rad) * r);
        QPainterPath path;
        // dir = 1 turns a quarter turn counter-clockwise from the radius, so each head points
        // along counter-clockwise travel at the end of its arc.
        const qreal t = rad + dir * M_PI / 2;   // tangent direction of travel
        const QPointF fwd(std::cos(t), -std::sin(t));
        const QPointF side(-fwd.y(), fwd.x());
        const qreal h = w * 1.8;
        path.moveTo(at + fwd * h);
        path.lineTo(at + side * h);
        path.lineTo(at - side * h);
        path.closeSubpath();
        p.drawPath(path);
    };
    head(180, 1);
    head(0, 1);
}

void pip(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const QRectF outer = s.adjusted(0, s.height() * 0.14, 0, -s.height() * 0.14);
    stroke(p, ink, std::max(1.4, s.width() * 0.08));
    p.drawRoundedRect(outer, 2, 2);
    solid(p, ink);
    // The filled inset starts just right of and below the frame's centre and measures 36% of the
    // frame on each side.
    p.drawRect(QRectF(outer.center().x() + outer.width() * 0.04, outer.center().y() + outer.height() * 0.02,
                      outer.width() * 0.36, outer.height() * 0.36));
}

void division(QPainter& p, const QRectF& a, const QColor& ink, int cells)
{
    const QRectF s = square(a).adjusted(1, 1, -1, -1);
    // Four cells means 2 × 2, nine means 3 × 3, and any other count means 4 × 4. For a 20-pixel
    // square and 4 cells, the gap is 1.2 and each cell is (20 − 1.2) / 2 = 9.4.
    const int n = cells == 4 ? 2 : cells == 9 ? 3 : 4;
    const qreal gap = std::max(1.0, s.width() * 0.06);
    const qreal cell = (s.width() - gap * (n - 1)) / n;
    solid(p, ink);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col)
            p.drawRect(QRectF(s.left() + col * (cell + gap), s.top() + row * (cell + gap), cell, cell));
    }
}

void talk(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.5, s.width() * 0.08);
    solid(p, ink);
    const QRectF capsule(s.center().x() - s.width() * 0.16, s.top(), s.width() * 0.32, s.height() * 0.56);
    p.drawRoundedRect(capsule, capsule.width() / 2, capsule.width() / 2);
    stroke(p, ink, w);
    const QRectF cup(s.center().x() - s.width() * 0.3, s.top() + s.height() * 0.18, s.width() * 0.6, s.height() * 0.52);
    // The lower 140-degree arc is the microphone stand's cup. A stem and a foot line complete the
    // stand.
    p.drawArc(cup, 200 * 16, 140 * 16);
    p.drawLine(QPointF(s.center().x(), cup.bottom()), QPointF(s.center().x(), s.bottom() - w));
    p.drawLine(QPointF(s.center().x() - s.width() * 0.2, s.bottom() - w), QPointF(s.center().x() + s.width() * 0.2, s.bottom() - w));
}

void search(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.5, s.width() * 0.1);
    stroke(p, ink, w);
    const QRectF lens(s.left() + s.width() * 0.08, s.top() + s.height() * 0.08, s.width() * 0.58, s.height() * 0.58);
    p.drawEllipse(lens);
    p.setPen(QPen(ink, w * 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lens.right() - w * 0.3, lens.bottom() - w * 0.3), QPointF(s.right() - w * 0.6, s.bottom() - w * 0.6));
    // Clock hands inside the lens: searching recorded time.
    p.setPen(QPen(ink, w * 0.7, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = lens.center();
    p.drawLine(c, QPointF(c.x(), c.y() - lens.height() * 0.28));
    p.drawLine(c, QPointF(c.x() + lens.width() * 0.2, c.y()));
}

void setup(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const QPointF c = s.center();
    const qreal outer = s.width() * 0.5;
    const qreal inner = s.width() * 0.36;
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        for (int k = 0; k < 2; ++k) {
            // Sixteen segments alternate between the outer and inner radius. Each segment adds two
            // points π/8 apart, shifted back by π/16, so each tooth has flat ends. That gives 8
            // teeth.
            const qreal angle = (i + k) * M_PI / teeth - M_PI / (teeth * 2);
            const QPointF pt(c.x() + std::cos(angle) * r, c.y() + std::sin(angle) * r);
            if (i == 0 && k == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, s.width() * 0.14, s.width() * 0.14);
    solid(p, ink);
    // The centre hole is subtracted from the path, not painted over, so whatever is underneath
    // shows through.
    p.drawPath(gear.subtracted(hole));
}

void close(QPainter& p, const QRectF& a, const QColor& ink)
{
    // The X is inset by 14% of the area height on every side.
    const QRectF s = square(a).adjusted(a.height() * 0.14, a.height() * 0.14, -a.height() * 0.14, -a.height() * 0.14);
    stroke(p, ink, std::max(2.0, s.width() * 0.16));
    p.drawLine(s.topLeft(), s.bottomRight());
    p.drawLine(s.topRight(), s.bottomLeft());
}

void keypad(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    const qreal gap = s.width() * 0.1;
    // Three cells and two gaps of 10% fill the square's width exactly.
    const qreal cell = (s.width() - 2 * gap) / 3;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(s.left() + col * (cell + gap), s.top() + row * (cell + gap), cell, cell), 1, 1);
    }
}

void monitor(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.4, s.width() * 0.08);
    stroke(p, ink, w);
    const QRectF screen(s.left(), s.top() + s.height() * 0.08, s.width(), s.height() * 0.62);
    p.drawRoundedRect(screen, 2, 2);
    p.drawLine(QPointF(s.center().x(), screen.bottom()), QPointF(s.center().x(), s.bottom() - w));
    p.drawLine(QPointF(s.left() + s.width() * 0.25, s.bottom() - w), QPointF(s.right() - s.width() * 0.25, s.bottom() - w));
    solid(p, ink);
    // A play triangle centred slightly right of the screen's middle.
    triangle(p, QPointF(screen.center().x() + screen.width() * 0.16, screen.center().y()), screen.width() * 0.3,
             screen.height() * 0.5, true);
}

void bell(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    QPainterPath path;
    const qreal cx = s.center().x();
    path.moveTo(cx - s.width() * 0.4, s.top() + s.height() * 0.74);
    // Two mirrored cubic curves meet at the top centre to make the bell's shape. The clapper is a
    // separate filled circle below it.
    path.cubicTo(cx - s.width() * 0.3, s.top() + s.height() * 0.6, cx - s.width() * 0.36, s.top() + s.height() * 0.1,
                 cx, s.top() + s.height() * 0.1);
    path.cubicTo(cx + s.width() * 0.36, s.top() + s.height() * 0.1, cx + s.width() * 0.3, s.top() + s.height() * 0.6,
                 cx + s.width() * 0.4, s.top() + s.height() * 0.74);
    path.closeSubpath();
    solid(p, ink);
    p.drawPath(path);
    p.drawEllipse(QPointF(cx, s.top() + s.height() * 0.84), s.width() * 0.1, s.width() * 0.1);
}

void record(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    stroke(p, ink, std::max(1.4, s.width() * 0.08));
    p.drawEllipse(s.adjusted(s.width() * 0.06, s.height() * 0.06, -s.width() * 0.06, -s.height() * 0.06));
    solid(p, ink);
    p.drawEllipse(s.center(), s.width() * 0.24, s.width() * 0.24);
}

void exit(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.5, s.width() * 0.09);
    stroke(p, ink, w);
    // Three sides of a frame, open on the right, with an arrow leaving through the gap.
    const QRectF frame = s.adjusted(w, s.height() * 0.12, -s.width() * 0.3, -s.height() * 0.12);
    // The polyline starts and ends 28% of the height in from the right-hand corners, leaving the
    // right side open for the arrow.
    p.drawPolyline(QPolygonF({QPointF(frame.right(), frame.top() + frame.height() * 0.28), frame.topRight(),
                              frame.topLeft(), frame.bottomLeft(), frame.bottomRight(),
                              QPointF(frame.right(), frame.bottom() - frame.height() * 0.28)}));
    const qreal y = s.center().y();
    p.drawLine(QPointF(frame.left() + frame.width() * 0.35, y), QPointF(s.right() - w * 2.2, y));
    solid(p, ink);
    triangle(p, QPointF(s.right(), y), w * 3, w * 3.6, true);
}

void jump(QPainter& p, const QRectF& a, const QColor& ink, bool forward)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.5, s.width() * 0.1);
    const QRectF ring = s.adjusted(w * 1.2, w * 1.2, -w * 1.2, -w * 1.2);
    stroke(p, ink, w);
    // Open at the top; the head sits on the open end in the direction of travel.
    p.drawArc(ring, forward ? 60 * 16 : 120 * 16, forward ? -300 * 16 : 300 * 16);
    const qreal r = ring.width() / 2;
    const qreal angle = qDegreesToRadians(forward ? 60.0 : 120.0);
    const QPointF end(ring.center().x() + std::cos(angle) * r, ring.center().y() - std::sin(angle) * r);
    solid(p, ink);
    // The head is placed 1.6 stroke widths beyond the 60-degree (forward) or 120-degree end of the
    // arc and points in the matching direction.
    triangle(p, QPointF(end.x() + (forward ? w * 1.6 : -w * 1.6), end.y()), w * 2.6, w * 3.2, forward);
}

void camera(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    QPainterPath body;
    body.addRoundedRect(QRectF(s.left(), s.top() + s.height() * 0.24, s.width() * 0.72, s.height() * 0.42), 2, 2);
    QPainterPath lens;
    lens.moveTo(s.left() + s.width() * 0.7, s.top() + s.height() * 0.36);
    lens.lineTo(s.right(), s.top() + s.height() * 0.22);
    lens.lineTo(s.right(), s.top() + s.height() * 0.68);
    lens.lineTo(s.left() + s.width() * 0.7, s.top() + s.height() * 0.54);
    lens.closeSubpath();
    // The body and lens are merged into one path so their overlap is filled once.
    p.drawPath(body.united(lens));
    p.drawRect(QRectF(s.left() + s.width() * 0.3, s.top() + s.height() * 0.66, s.width() * 0.1, s.height() * 0.2));
    p.drawRect(QRectF(s.left() + s.width() * 0.14, s.top() + s.height() * 0.84, s.width() * 0.42, s.height() * 0.08));
}

void link(QPainter& p, const QRectF& a, const QColor& ink, bool connected)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.6, s.width() * 0.12);
    stroke(p, ink, w);
    p.save();
    p.translate(s.center());
    p.rotate(-45);
    const qreal len = s.width() * 0.34;
    const qreal h = s.width() * 0.26;
    // A negative gap overlaps the two links, and a bar is added between them. A positive gap pulls
    // them apart. Both links are drawn tilted 45 degrees.
    const qreal gap = connected ? -len * 0.2 : len * 0.2;
    p.drawRoundedRect(QRectF(-len - gap, -h / 2, len, h), h / 2, h / 2);
    p.drawRoundedRect(QRectF(gap, -h / 2, len, h), h / 2, h / 2);
    if (connected)
        p.drawLine(QPointF(-len * 0.4, 0), QPointF(len * 0.4, 0));
    p.restore();
}

void list(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    for (int i = 0; i < 4; ++i) {
        // Four rows 24% of the height apart, starting 10% down, each with a small bullet and a
        // long line.
        const qreal y = s.top() + s.height() * (0.1 + i * 0.24);
        p.drawRect(QRectF(s.left(), y, s.width() * 0.16, s.height() * 0.14));
        p.drawRect(QRectF(s.left() + s.width() * 0.26, y, s.width() * 0.74, s.height() * 0.14));
    }
}

void calendar(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.3, s.width() * 0.08);
    stroke(p, ink, w);
    const QRectF page(s.left() + w / 2, s.top() + s.height() * 0.12, s.width() - w, s.height() * 0.84);
    p.drawRoundedRect(page, 2, 2);
    solid(p, ink);
    // A solid header band over the top quarter of the page, then two rows of three day squares.
    p.drawRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.24));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(page.left() + page.width() * (0.14 + col * 0.27), page.top() + page.height() * (0.38 + row * 0.28),
                              page.width() * 0.16, page.height() * 0.16));
    }
}

void clock(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a).adjusted(1, 1, -1, -1);
    const qreal w = std::max(1.4, s.width() * 0.09);
    stroke(p, ink, w);
    p.drawEllipse(s);
    // One hand points straight up; the other points right and slightly down.
    p.drawLine(s.center(), QPointF(s.center().x(), s.top() + s.height() * 0.2));
    p.drawLine(s.center(), QPointF(s.center().x() + s.width() * 0.24, s.center().y() + s.height() * 0.1));
}

void folder(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    QPainterPath path;
    // Traces the outline with a tab on the upper left, then fills it.
    path.moveTo(s.left(), s.top() + s.height() * 0.18);
    path.lineTo(s.left() + s.width() * 0.38, s.top() + s.height() * 0.18);
    path.lineTo(s.left() + s.width() * 0.48, s.top() + s.height() * 0.3);
    path.lineTo(s.right(), s.top() + s.height() * 0.3);
    path.lineTo(s.right(), s.bottom() - s.height() * 0.12);
    path.lineTo(s.left(), s.bottom() - s.height() * 0.12);
    path.closeSubpath();
    p.drawPath(path);
}

void disk(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a).adjusted(1, 1, -1, -1);
    solid(p, ink);
    QPainterPath body;
    body.addRoundedRect(s, 2, 2);
    QPainterPath label;
    label.addRect(QRectF(s.left() + s.width() * 0.2, s.top() + s.height() * 0.55, s.width() * 0.6, s.height() * 0.35));
    QPainterPath shutter;
    shutter.addRect(QRectF(s.left() + s.width() * 0.25, s.top(), s.width() * 0.45, s.height() * 0.3));
    // The label and shutter are cut out of the body. A small slot is then drawn back inside the
    // shutter opening.
    p.drawPath(body.subtracted(label).subtracted(shutter));
    p.drawRect(QRectF(s.left() + s.width() * 0.52, s.top() + s.height() * 0.05, s.width() * 0.1, s.height() * 0.2));
}

void network(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    const qreal w = std::max(1.4, s.width() * 0.08);
    stroke(p, ink, w);
    const QPointF top(s.center().x(), s.top() + s.height() * 0.22);
    const QPointF left(s.left() + s.width() * 0.16, s.bottom() - s.height() * 0.2);
    const QPointF right(s.right() - s.width() * 0.16, s.bottom() - s.height() * 0.2);
    p.drawLine(top, left);
    p.drawLine(top, right);
    p.drawLine(left, right);
    solid(p, ink);
    // The three nodes are drawn after the lines so the dots cover the line ends.
    for (const QPointF& pt : {top, left, right})
        p.drawEllipse(pt, s.width() * 0.14, s.width() * 0.14);
}

void film(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a);
    solid(p, ink);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(s.left(), s.top() + s.height() * 0.12, s.width(), s.height() * 0.76), 2, 2);
    QPainterPath holes;
    for (int i = 0; i < 4; ++i) {
        const qreal x = s.left() + s.width() * (0.1 + i * 0.22);
        holes.addRect(QRectF(x, s.top() + s.height() * 0.18, s.width() * 0.1, s.height() * 0.1));
        holes.addRect(QRectF(x, s.bottom() - s.height() * 0.28, s.width() * 0.1, s.height() * 0.1));
    }
    // The sprocket holes and the central window are cut from the strip as one path.
    holes.addRect(QRectF(s.left() + s.width() * 0.1, s.top() + s.height() * 0.36, s.width() * 0.8, s.height() * 0.28));
    p.drawPath(strip.subtracted(holes));
}

void power(QPainter& p, const QRectF& a, const QColor& ink)
{
    const QRectF s = square(a).adjusted(1, 1, -1, -1);
    const qreal w = std::max(1.8, s.width() * 0.12);
    stroke(p, ink, w);
    // A −240-degree span from 120 degrees runs clockwise and leaves the top 120 degrees open. The
    // vertical line drops into that gap.
    p.drawArc(s.adjusted(w, w, -w, -w), 120 * 16, -240 * 16);
    p.drawLine(QPointF(s.center().x(), s.top() + w * 0.2), QPointF(s.center().x(), s.center().y()));
}

} // namespace icon

Content textContent(const QString& text, qreal pixelSize)
{
    // Captures the text and size by value, so the callback can outlive the arguments. It draws
    // with drawFittedText's default alignment and weight.
    return [text, pixelSize](QPainter& p, const QRectF& area, const QColor& ink) {
        drawFittedText(p, area, text, ink, pixelSize);
    };
}

Content iconContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, qreal inset)
{
    return [draw, inset](QPainter& p, const QRectF& area, const QColor& ink) {
        // The inset is a fraction of the shorter side, applied on all four edges. With inset 0.1
        // on a 30 × 20 area, 2 pixels come off each edge.
        const qreal d = std::min(area.width(), area.height()) * inset;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, area.adjusted(d, d, -d, -d), ink);
        p.restore();
    };
}

Content iconTextContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, const QString& text,
                        qreal pixelSize)
{
    return [draw, text, pixelSize](QPainter& p, const QRectF& area, const QColor& ink) {
        // The icon side is the smaller of 62% of the height and 30% of the width. The text width
        // is capped so the icon, the 6-pixel gap and the text fit the area.
        const qreal side = std::min(area.height() * 0.62, area.width() * 0.3);
        const QFont f = font(pixelSize);
        const qreal textWidth = std::min(QFontMetricsF(f).horizontalAdvance(text), area.width() - side - 6);
        const qreal total = side + 6 + textWidth;
        // Icon and text are centred together. For a 100 × 24 area with 40-pixel text, the side is
        // 14.88 and the total is 60.88, so the group starts 19.56 pixels in.
        const qreal left = area.left() + (area.width() - total) / 2;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRectF(left, area.center().y() - side / 2, side, side), ink);
        p.restore();
        drawFittedText(p, QRectF(left + side + 6, area.top(), textWidth + 1, area.height()), text, ink, pixelSize, true,
                       Qt::AlignLeft | Qt::AlignVCenter);
    };
}

Content iconOverTextContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, const QString& text,
                            qreal pixelSize)
{
    return [draw, text, pixelSize](QPainter& p, const QRectF& area, const QColor& ink) {
        // A band of pixelSize + 2 pixels at the bottom holds the text. The icon gets the largest
        // square centred in the space above it.
        const qreal textHeight = pixelSize + 2;
        const QRectF iconArea(area.left(), area.top() + 1, area.width(), area.height() - textHeight - 1);
        const qreal side = std::min(iconArea.width(), iconArea.height());
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRectF(iconArea.center().x() - side / 2, iconArea.center().y() - side / 2, side, side), ink);
        p.restore();
        drawFittedText(p, QRectF(area.left(), area.bottom() - textHeight, area.width(), textHeight), text, ink, pixelSize);
    };
}

} // namespace vordel::artwork
