// Pictures of SkinManagerTAVIK: the shaped launcher window, its tool buttons,
// the close button, the player choice window and the application icon.
#include "skins/artwork/qt/ArtBook.h"
#include "skins/artwork/qt/ArtKit.h"

#include <QPainterPath>

namespace vordel::artwork {

namespace {

// Canvas of the launcher; launcherShape, the key mask, the tool-bar plate and all button
// rectangles use these coordinates.
constexpr int kWidth = 1000;
constexpr int kHeight = 750;

// The window outline: a rounded body starting 22 pixels down, joined with a 380 x 60 rounded tab
// at the top left, so the tab rises above the body's top edge. simplified() merges the overlap
// into one outline, used by both the mask fill and the frame stroke.
QPainterPath launcherShape()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 22, kWidth, kHeight - 22), 18, 18);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0, 0, 380, 60), 18, 18);
    return body.united(tab).simplified();
}

// One tile of the decorative monitor wall.
void drawCameraTile(QPainter& p, const QRectF& tile, int number, bool alarm)
{
    // A vertical gradient over the whole tile gives the sky; everything else is painted over it.
    QLinearGradient sky(tile.topLeft(), tile.bottomLeft());
    sky.setColorAt(0, QColor(0x22, 0x30, 0x3F));
    sky.setColorAt(1, QColor(0x0A, 0x10, 0x16));
    p.fillRect(tile, sky);
    // A simple scene: horizon, building blocks and a road in perspective.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x17, 0x21, 0x2C));
    // The ground line sits 62% down the tile: 168 + 154 x 0.62 = 263.48 for the top row.
    const qreal ground = tile.top() + tile.height() * 0.62;
    for (int i = 0; i < 5; ++i) {
        // Sizes cycle with the tile number so neighbouring tiles differ: tile 1, i = 0 gives width
        // 0.14 x 196 = 27.44 and height (0.18 + 0.07 x 3) x 154 = 60.06, standing on the ground
        // line.
        const qreal w = tile.width() * (0.1 + 0.04 * ((number + i) % 3));
        const qreal h = tile.height() * (0.18 + 0.07 * ((number * 3 + i) % 4));
        // Left edges step by 19% of the width from 5%, so the fifth block starts at 81%.
        p.drawRect(QRectF(tile.left() + tile.width() * (0.05 + i * 0.19), ground - h, w, h));
    }
    p.setBrush(QColor(0x12, 0x19, 0x21));
    p.drawRect(QRectF(tile.left(), ground, tile.width(), tile.bottom() - ground));
    QPainterPath road;
    // A trapezoid centred on the tile, 8% of the width wide at the horizon and 60% at the bottom
    // edge.
    road.moveTo(tile.center().x() - tile.width() * 0.04, ground);
    road.lineTo(tile.center().x() + tile.width() * 0.04, ground);
    road.lineTo(tile.center().x() + tile.width() * 0.3, tile.bottom());
    road.lineTo(tile.center().x() - tile.width() * 0.3, tile.bottom());
    road.closeSubpath();
    p.setBrush(QColor(0x1E, 0x27, 0x31));
    p.drawPath(road);
    // On-screen texts as a recorder draws them.
    p.setFont(font(11));
    p.setPen(theme::text());
    // The number is padded to two digits with a zero, e.g. 5 gives CAM 05.
    p.drawText(tile.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("CAM %1").arg(number, 2, 10, QLatin1Char('0')));
    p.setFont(font(10, false));
    p.setPen(theme::dimText());
    p.drawText(tile.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("2026/01/15 08:3%1:12").arg(number % 10));
    // Status dot near the top right corner: danger colour for an alarm tile, ok colour otherwise.
    p.setBrush(alarm ? theme::danger() : theme::ok());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(tile.right() - 14, tile.top() + 13), 4.5, 4.5);
    p.setPen(QPen(QColor(0x3A, 0x4A, 0x5C), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1-pixel border falls on whole pixels inside the tile.
    p.drawRect(tile.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A device drawing for the site panel: a rounded gradient box, a dark display on its left with a
// caption, and four lights of which the first two are coloured.
void drawRecorder(QPainter& p, const QRectF& box)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(0x3A, 0x45, 0x52));
    face.setColorAt(1, QColor(0x1D, 0x24, 0x2C));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x55, 0x63, 0x72), 1));
    p.drawRoundedRect(box, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0B, 0x0F, 0x14));
    p.drawRoundedRect(QRectF(box.left() + 14, box.top() + 14, box.width() * 0.42, box.height() - 28), 3, 3);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 0 ? theme::ok() : i == 1 ? theme::accent() : QColor(0x44, 0x50, 0x5E));
        // Lights start at 56% of the box width, 16 pixels apart, centred vertically.
        p.drawEllipse(QPointF(box.left() + box.width() * 0.56 + i * 16, box.center().y()), 3.5, 3.5);
    }
    p.setFont(font(10));
    p.setPen(theme::accent());
    p.drawText(QRectF(box.left() + 20, box.top() + 14, box.width() * 0.4, box.height() - 28), Qt::AlignCenter,
               QStringLiteral("16CH H.264"));
}

// Paints the content on a full rectangle, then sets every pixel outside launcherShape to
// kLauncherKey and strokes the frame along the shape, so pixels outside the outline all hold one
// exact colour.
QImage drawLauncherBackground()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    fillWindowBackground(p, QRectF(0, 0, kWidth, kHeight));
    p.setRenderHint(QPainter::Antialiasing);

    // Header with the product name.
    QLinearGradient header(0, 0, 0, 112);
    header.setColorAt(0, QColor(0x1F, 0x2C, 0x3B));
    header.setColorAt(1, QColor(0x12, 0x19, 0x22));
    p.fillRect(QRectF(0, 0, kWidth, 112), header);
    p.setPen(QPen(theme::accent(), 2));
    p.drawLine(QPointF(24, 112), QPointF(kWidth - 24, 112));
    p.setPen(Qt::NoPen);
    p.setBrush(theme::accent());
    p.drawRoundedRect(QRectF(32, 18, 52, 52), 10, 10);
    icon::camera(p, QRectF(40, 26, 36, 36), QColor(0x0D, 0x12, 0x18));
    p.setFont(font(40));
    p.setPen(theme::text());
    p.drawText(QRectF(98, 10, 400, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TAVIK"));
    p.setFont(font(13));
    p.setPen(theme::dimText());
    p.drawText(QRectF(100, 62, 600, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("NETWORK DVR CLIENT SUITE"));
    fillWell(p, QRectF(700, 37, 170, 32), 6);

    // Monitor wall: nine camera tiles.
    fillPanel(p, QRectF(24, 130, 652, 540), 8);
    drawSectionTitle(p, QRectF(40, 138, 620, 22), QStringLiteral("LIVE OVERVIEW"));
    const qreal tileW = 196;
    const qreal tileH = 154;
    // Three by three tiles of 196 x 154 with 10-pixel gaps: x at 42, 248, 454 and y at 168, 332,
    // 496, so the last ends at 650 by 650, inside the panel's 24..676 and 130..670.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int number = row * 3 + col + 1;
            // Tiles are numbered 1 to 9 row by row; only tile 5, the centre one, is drawn in
            // alarm.
            drawCameraTile(p, QRectF(42 + col * (tileW + 10), 168 + row * (tileH + 10), tileW, tileH), number,
                           number == 5);
        }
    }

    // Site panel: the launcher prints the chosen site's user ID and address here.
    fillPanel(p, QRectF(690, 130, 286, 540), 8);
    drawSectionTitle(p, QRectF(706, 138, 256, 22), QStringLiteral("SELECTED SITE"));
    drawRecorder(p, QRectF(710, 176, 246, 70));
    p.setFont(font(11, false));
    p.setPen(theme::dimText());
    const QStringList notes = {QStringLiteral("LIVE AND PLAYBACK VIEWER"), QStringLiteral("REMOTE RECORDER SETUP"),
                               QStringLiteral("NETWORK BACKUP AND PLAYER"), QStringLiteral("TWO-WAY AUDIO, PTZ CONTROL")};
    // Each note is a bullet plus a text line, 30 pixels below the previous one.
    for (int i = 0; i < notes.size(); ++i) {
        p.setBrush(theme::accent());
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(716, 286 + i * 30), 3, 3);
        p.setPen(theme::text());
        p.drawText(QRectF(728, 276 + i * 30, 240, 20), Qt::AlignLeft | Qt::AlignVCenter, notes[i]);
    }
    p.setFont(font(10));
    p.setPen(theme::accent());
    p.drawText(QRectF(708, 508, 200, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("USER ID"));
    p.drawText(QRectF(708, 557, 200, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ADDRESS"));
    fillWell(p, QRectF(706, 524, 258, 32), 4);
    fillWell(p, QRectF(706, 573, 258, 32), 4);

    // Tool bar plate behind the five tool buttons.
    fillPanel(p, QRectF(10, 684, kWidth - 20, 58), 10);
    // The painter has to end before scanLine is used, so the loops below see the finished picture.
    p.end();

    // Outside the window shape: the key colour, with hard edges.
    QImage mask(kWidth, kHeight, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    // Without antialiasing each mask pixel is fully inside or fully outside, so the key test has
    // no partial edge pixels.
    m.setRenderHint(QPainter::Antialiasing, false);
    m.fillPath(launcherShape(), Qt::white);
    m.end();
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* keep = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Alpha 0 in the mask means outside the shape, and those pixels become the key colour.
            if (qAlpha(keep[x]) == 0)
                row[x] = kLauncherKey;
        }
    }
    // Frame line just inside the shape.
    QPainter edge(&image);
    edge.setRenderHint(QPainter::Antialiasing);
    // Clipping to the shape keeps most of the stroke inside; the second loop below cleans what
    // still lands outside.
    edge.setClipPath(launcherShape());
    edge.setPen(QPen(theme::panelEdge(), 2));
    edge.setBrush(Qt::NoBrush);
    edge.drawPath(launcherShape());
    edge.end();
    // The clip leaves the anti-aliased outer half of the frame on key pixels: restore them.
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* keep = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            if (qAlpha(keep[x]) == 0)
                row[x] = kLauncherKey;
        }
    }
    return image;
}

using IconFn = void (*)(QPainter&, const QRectF&, const QColor&);

// Adds the four pictures and paints the normal one onto `preview` when given.
void addSet(ArtBook& book, const QImage& background, const QRect& rect, std::array<std::uint16_t, 4> ids,
            const Content& content, const ButtonStyle& style = {}, QImage* preview = nullptr)
{
    // Ids come as an explicit array, not a first id, because the player choice sets store their
    // four pictures in non-ascending order such as 363, 364, 362, 361.
    const std::array<QImage, 4> set = drawButtonSet(crop(background, rect), content, style);
    for (std::size_t i = 0; i < 4; ++i)
        book.addTavik(ids[i], set[i]);
    if (preview != nullptr)
        QPainter(preview).drawImage(rect.topLeft(), set[0]);
}

// A 300 x 100 window with a 1-pixel border, a title row and an accent rule at y 36;
// drawLauncherArt adds the two choice buttons and the close button over it.
QImage drawPlayerChoice()
{
    QImage image(300, 100, QImage::Format_RGB32);
    QPainter p(&image);
    fillWindowBackground(p, QRectF(0, 0, 300, 100));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::panelEdge(), 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel offsets put the 1-pixel outline on whole pixels: columns 0 and 299, rows 0 and
    // 99.
    p.drawRect(QRectF(0.5, 0.5, 299, 99));
    p.setPen(QPen(theme::accent(), 2));
    p.drawLine(QPointF(10, 36), QPointF(290, 36));
    icon::film(p, QRectF(12, 8, 20, 20), theme::accent());
    p.setFont(font(13));
    p.setPen(theme::text());
    p.drawText(QRectF(40, 4, 220, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SELECT PLAYER"));
    return image;
}

QImage drawAppIcon()
{
    // RGB32 has no transparency, so the corners outside the rounded tile are filled with the
    // window colour first.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(theme::window());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient tile(0, 0, 0, 48);
    tile.setColorAt(0, theme::accent().lighter(115));
    tile.setColorAt(1, theme::accent().darker(140));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 10, 10);
    icon::camera(p, QRectF(8, 8, 32, 32), QColor(0x0D, 0x12, 0x18));
    return image;
}

} // namespace

// Registers the launcher background as 200, the tool, close and player choice sets, the player
// choice window as 360 and the icon as 128, plus two previews.
void drawLauncherArt(ArtBook& book)
{
    const QImage background = drawLauncherBackground();
    // The key is passed with its alpha byte cleared, the 24-bit form in which quantize counts and
    // matches colours.
    book.addTavik(200, background, {kLauncherKey & 0xFFFFFFu});
    // Painting this copy leaves the registered background unchanged, since QImage copies its data
    // on first write.
    QImage preview = background;

    // Slot of the first tool; later entries that reuse it are alternative sets kept out of the
    // preview.
    const QRect first(15, 694, 194, 41);
    struct Tool {
        QRect rect;
        std::uint16_t firstId;
        QString caption;
        IconFn draw;
        QColor tint;
    };
    // The five visible tools lie side by side, 194 pixels wide from x 15 to 985, inside the
    // plate's 10..990; each takes ids firstId to firstId + 3.
    const Tool tools[] = {
        {QRect(15, 694, 194, 41), 241, QStringLiteral("IP SETUP"), &icon::network, {}},
        {QRect(209, 694, 194, 41), 221, QStringLiteral("REMOTE SETUP"), &icon::setup, {}},
        {QRect(403, 694, 194, 41), 213, QStringLiteral("BACKUP"), &icon::disk, {}},
        {QRect(597, 694, 194, 41), 209, QStringLiteral("PLAYER"), &icon::film, {}},
        {QRect(791, 694, 194, 41), 201, QStringLiteral("ZAZ CLIENT"), &icon::camera, QColor(0x1F, 0x6F, 0xA8)},
        // Sets of buttons the launcher shows in other variants.
        {first, 205, QStringLiteral("WEB VIEWER"), &icon::monitor, {}},
        {first, 217, QStringLiteral("WEB SEARCH"), &icon::search, {}},
        {first, 225, QStringLiteral("SITE LIST"), &icon::list, {}},
        {first, 229, QStringLiteral("EVENT LOG"), &icon::bell, {}},
        {first, 233, QStringLiteral("SCHEDULE"), &icon::clock, {}},
        {first, 237, QStringLiteral("EXIT"), &icon::power, {}},
    };
    for (const Tool& tool : tools) {
        // Every tool set has radius 6; only ZAZ CLIENT has an explicit tint, the others pass a
        // default QColor.
        ButtonStyle style;
        style.tint = tool.tint;
        style.radius = 6;
        const std::uint16_t id = tool.firstId;
        // True for the five visible tools: the four on their own rects, plus IP SETUP on `first`;
        // the six alternatives share that slot and would cover it in the preview.
        const bool shown = tool.rect != first || tool.firstId == 241;
        addSet(book, background, tool.rect, {id, std::uint16_t(id + 1), std::uint16_t(id + 2), std::uint16_t(id + 3)},
               iconTextContent(tool.draw, tool.caption, 14), style, shown ? &preview : nullptr);
    }

    ButtonStyle round;
    round.shape = Shape::Circle;
    round.tint = theme::danger();
    // The close button in the header area at the top right, ids 245 to 248.
    addSet(book, background, QRect(867, 46, 56, 56), {245, 246, 247, 248}, iconContent(&icon::close, 0.12), round,
           &preview);
    book.addPreview(QStringLiteral("launcher 200 with its tool buttons"), preview);

    const QImage choice = drawPlayerChoice();
    QImage choicePreview = choice;
    book.addTavik(360, choice);
    ButtonStyle plain;
    // set[0], the picture painted into the preview, goes to the first id listed, 363 here.
    addSet(book, choice, QRect(18, 46, 128, 38), {363, 364, 362, 361},
           textContent(QStringLiteral("HIGH PERFORMANCE"), 11), plain, &choicePreview);
    addSet(book, choice, QRect(154, 46, 128, 38), {367, 368, 366, 365},
           textContent(QStringLiteral("LOW PERFORMANCE"), 11), plain, &choicePreview);
    ButtonStyle exitStyle;
    exitStyle.shape = Shape::Circle;
    exitStyle.tint = theme::danger();
    addSet(book, choice, QRect(266, 0, 32, 32), {371, 372, 370, 369}, iconContent(&icon::close, 0.1), exitStyle,
           &choicePreview);
    book.addPreview(QStringLiteral("player choice 360"), choicePreview);

    book.addTavik(128, drawAppIcon());
}

} // namespace vordel::artwork
