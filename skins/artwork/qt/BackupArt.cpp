// Pictures of SkinPackBackup: the backup window in its two layouts, its
// buttons and the up and down arrows of its time spinners.
#include "skins/artwork/qt/ArtBook.h"
#include "skins/artwork/qt/ArtKit.h"

#include <QPainterPath>

namespace vordel::artwork {

namespace {

// Both layouts share this fixed size, and every rectangle in this file, including the button and
// arrow crops in drawBackupArt, is an absolute pixel position in it.
constexpr int kWidth = 880;
constexpr int kHeight = 660;

// Right-aligns the caption in `area`, so a label box that stops short of its well leaves a steady
// gap before the field, e.g. 86 + 140 = 226 against a well at 236 in the field layout.
void drawLabel(QPainter& p, const QRectF& area, const QString& text)
{
    p.setFont(font(11));
    p.setPen(theme::dimText());
    p.drawText(area, Qt::AlignRight | Qt::AlignVCenter, text);
}

// Paints what both layouts share: window fill, a 52-pixel header with an accent rule, icon, title
// and a small well, then the outer border. drawBackupArt relies on this sameness when it copies
// the close-button area from one preview into the other.
void drawFrame(QPainter& p, const QString& title)
{
    fillWindowBackground(p, QRectF(0, 0, kWidth, kHeight));
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient header(0, 0, 0, 52);
    header.setColorAt(0, QColor(0x1F, 0x2C, 0x3B));
    header.setColorAt(1, QColor(0x12, 0x19, 0x22));
    p.fillRect(QRectF(0, 0, kWidth, 52), header);
    p.setPen(QPen(theme::accent(), 2));
    p.drawLine(QPointF(16, 52), QPointF(kWidth - 16, 52));
    icon::disk(p, QRectF(18, 12, 28, 28), theme::accent());
    p.setFont(font(20));
    p.setPen(theme::text());
    p.drawText(QRectF(56, 8, 400, 36), Qt::AlignLeft | Qt::AlignVCenter, title);
    fillWell(p, QRectF(640, 18, 161, 20), 3);
    p.setPen(QPen(theme::panelEdge(), 2));
    p.setBrush(Qt::NoBrush);
    // A 2-pixel pen centred on a rectangle inset by 1 covers pixels 0 to 2 from each edge, so the
    // whole border lands inside the image.
    p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
}

// Both layouts call this last with identical rectangles, which lets the time preview take these
// two regions from the field preview pixel for pixel.
void drawCommonPanels(QPainter& p)
{
    // Action panel around the four large buttons and the exit button.
    fillPanel(p, QRectF(70, 478, 348, 112), 8);
    fillPanel(p, QRectF(540, 506, 194, 74), 8);
}

QImage drawFieldLayout()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    drawFrame(p, QStringLiteral("NETWORK BACKUP"));
    fillPanel(p, QRectF(70, 120, 360, 340), 8);
    drawSectionTitle(p, QRectF(86, 130, 330, 22), QStringLiteral("BACKUP RANGE"));
    const QStringList labels = {QStringLiteral("CHANNEL"), QStringLiteral("START DATE"), QStringLiteral("START TIME"),
                                QStringLiteral("END DATE"), QStringLiteral("END TIME"), QStringLiteral("FILE NAME"),
                                QStringLiteral("FORMAT")};
    // Top edge of each label and well row; entries pair by index with `labels`, and the loop bound
    // of 7 must match both arrays.
    const int tops[] = {175, 217, 259, 300, 341, 383, 424};
    for (int i = 0; i < 7; ++i) {
        drawLabel(p, QRectF(86, tops[i], 140, 26), labels[i]);
        fillWell(p, QRectF(236, tops[i], 168, 26));
    }
    fillPanel(p, QRectF(590, 100, 230, 398), 8);
    drawSectionTitle(p, QRectF(606, 108, 200, 22), QStringLiteral("DESTINATION"));
    p.setFont(font(10));
    p.setPen(theme::dimText());
    p.drawText(QRectF(634, 144, 168, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FREE SPACE"));
    fillWell(p, QRectF(634, 160, 168, 26));
    p.drawText(QRectF(634, 188, 168, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("REQUIRED"));
    fillWell(p, QRectF(634, 202, 168, 26));
    // Each entry is the top of a well; its caption goes in the 14-pixel band starting 15 pixels
    // above it, e.g. PROGRESS at 364 over a well at 379.
    const int rightTops[] = {379, 421, 463};
    const QStringList rightLabels = {QStringLiteral("PROGRESS"), QStringLiteral("SPEED"), QStringLiteral("STATUS")};
    for (int i = 0; i < 3; ++i) {
        p.setFont(font(10));
        p.setPen(theme::dimText());
        p.drawText(QRectF(607, rightTops[i] - 15, 195, 14), Qt::AlignLeft | Qt::AlignVCenter, rightLabels[i]);
        fillWell(p, QRectF(607, rightTops[i], 195, 26));
    }
    drawCommonPanels(p);
    return image;
}

QImage drawTimeLayout()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    drawFrame(p, QStringLiteral("TIME BACKUP"));
    fillPanel(p, QRectF(230, 150, 470, 326), 8);
    drawSectionTitle(p, QRectF(246, 160, 440, 22), QStringLiteral("RECORDER AND FILE"));
    const QStringList labels = {QStringLiteral("RECORDER"), QStringLiteral("CHANNELS"), QStringLiteral("FILE"),
                                QStringLiteral("SIZE")};
    // Each label takes its top from the matching field, so moving a field moves its label with it.
    const QRectF fields[] = {QRectF(367, 198, 275, 26), QRectF(367, 238, 274, 26), QRectF(367, 278, 258, 26),
                             QRectF(367, 320, 96, 26)};
    for (int i = 0; i < 4; ++i) {
        drawLabel(p, QRectF(246, fields[i].top(), 112, 26), labels[i]);
        fillWell(p, fields[i]);
    }
    drawLabel(p, QRectF(246, 409, 112, 24), QStringLiteral("FROM"));
    drawLabel(p, QRectF(246, 447, 112, 24), QStringLiteral("TO"));
    // Each well ends where drawBackupArt draws an arrow pair: 367 + 50 = 417, then 443 + 30 = 473
    // and so on in steps of 56.
    const int lefts[] = {367, 443, 499, 555, 611};
    const int widths[] = {50, 30, 30, 30, 30};
    // Row 0 is the FROM line at y 409 and row 1 the TO line at y 447, matching the labels above.
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 5; ++k)
            fillWell(p, QRectF(lefts[k], row == 0 ? 409 : 447, widths[k], 24));
    }
    drawCommonPanels(p);
    return image;
}

// Adds the four pictures and paints the normal one onto `preview` when given.
void addSet(ArtBook& book, const QImage& background, const QRect& rect, std::uint16_t firstId, const Content& content,
            const ButtonStyle& style = {}, QImage* preview = nullptr)
{
    // Cropping from the plain layout rather than the preview means two sets on the same rectangle,
    // such as BACKUP and CANCEL, each get the empty background instead of the other's face.
    const std::array<QImage, 4> set = drawButtonSet(crop(background, rect), content, style);
    for (std::size_t i = 0; i < 4; ++i)
        book.addBackup(std::uint16_t(firstId + i), set[i]);
    if (preview != nullptr)
        QPainter(preview).drawImage(rect.topLeft(), set[0]);
}

// A 13 x 12 spinner arrow: drawn by hand, the face is too small for the button kit.
QImage drawArrow(const QImage& base, State state, bool up)
{
    // Works on an RGB32 copy of the cropped background, which the 13 x 12 face then covers
    // completely.
    QImage image = base.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    // Each state picks a face and an ink colour; any state other than Hover, Pressed or Disabled
    // falls to the last branch.
    QColor face = state == State::Hover ? QColor(0x3A, 0x4C, 0x61)
                  : state == State::Pressed ? QColor(0x12, 0x18, 0x20)
                  : state == State::Disabled ? QColor(0x1C, 0x20, 0x26)
                                             : QColor(0x28, 0x34, 0x42);
    QColor ink = state == State::Hover ? QColor(Qt::white)
                 : state == State::Pressed ? theme::accent().lighter(140)
                 : state == State::Disabled ? QColor(0x55, 0x5C, 0x66)
                                            : theme::text();
    p.fillRect(QRect(0, 0, 13, 12), face);
    p.setPen(state == State::Pressed ? theme::accent() : QColor(0x44, 0x57, 0x6D));
    // A 1-pixel pen on a 12 x 11 rectangle also covers the last column and row, so the outline
    // fills the 13 x 12 image exactly.
    p.drawRect(QRect(0, 0, 12, 11));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Pressed moves the triangle half a pixel right and down, which with antialiasing reads as a
    // pushed-in glyph.
    const qreal shift = state == State::Pressed ? 0.5 : 0;
    QPolygonF tri;
    // The up triangle has its tip at y 3 and base at 8, the down one its tip at 9 and base at 4,
    // both 7 pixels wide around x 6.5.
    if (up)
        tri << QPointF(6.5 + shift, 3 + shift) << QPointF(10 + shift, 8 + shift) << QPointF(3 + shift, 8 + shift);
    else
        tri << QPointF(6.5 + shift, 9 + shift) << QPointF(10 + shift, 4 + shift) << QPointF(3 + shift, 4 + shift);
    p.drawPolygon(tri);
    return image;
}

} // namespace

// Registers both layouts as 101 and 102, then the button and arrow sets, and two previews showing
// each layout with the normal pictures painted in.
void drawBackupArt(ArtBook& book)
{
    const QImage fields = drawFieldLayout();
    const QImage times = drawTimeLayout();
    book.addBackup(101, fields);
    book.addBackup(102, times);
    // QImage copies share data until written, so painting these previews leaves the registered
    // layouts unchanged.
    QImage fieldPreview = fields;
    QImage timePreview = times;

    ButtonStyle close;
    close.shape = Shape::Circle;
    close.tint = theme::danger();
    // firstId takes four consecutive ids, so this set fills 107 to 110.
    addSet(book, fields, QRect(835, 10, 32, 32), 107, iconContent(&icon::close, 0.1), close, &fieldPreview);
    ButtonStyle quiet;
    quiet.shape = Shape::Circle;
    // An untinted close set on the same spot fills 155 to 158; it stays out of the preview so the
    // red one shows there.
    addSet(book, fields, QRect(835, 10, 32, 32), 155, iconContent(&icon::close, 0.1), quiet);

    ButtonStyle primary;
    primary.tint = QColor(0x1F, 0x6F, 0xA8);
    addSet(book, fields, QRect(89, 493, 152, 38), 111, iconTextContent(&icon::search, QStringLiteral("SEARCH"), 13), {}, &fieldPreview);
    addSet(book, fields, QRect(247, 493, 152, 38), 119, iconTextContent(&icon::disk, QStringLiteral("BACKUP"), 13), primary, &fieldPreview);
    // CANCEL here and RESUME below reuse the BACKUP and PAUSE rectangles and are left out of the
    // preview, so it shows one face per slot.
    addSet(book, fields, QRect(247, 493, 152, 38), 147, iconTextContent(&icon::stop, QStringLiteral("CANCEL"), 13));
    addSet(book, fields, QRect(89, 537, 152, 38), 123, iconTextContent(&icon::play, QStringLiteral("PLAY"), 13), {}, &fieldPreview);
    addSet(book, fields, QRect(247, 537, 152, 38), 127, iconTextContent(&icon::pause, QStringLiteral("PAUSE"), 13), {}, &fieldPreview);
    addSet(book, fields, QRect(247, 537, 152, 38), 143, iconTextContent(&icon::play, QStringLiteral("RESUME"), 13));
    addSet(book, fields, QRect(642, 250, 152, 38), 139, iconTextContent(&icon::folder, QStringLiteral("BROWSE"), 13), {}, &fieldPreview);
    addSet(book, fields, QRect(561, 524, 152, 38), 103, iconTextContent(&icon::power, QStringLiteral("EXIT"), 13), {}, &fieldPreview);
    // The OK set is only registered; neither preview shows it.
    addSet(book, fields, QRect(629, 272, 84, 38), 115, textContent(QStringLiteral("OK"), 14), primary);

    // Both crops come from the first spinner, and the same arrow pictures serve all ten spinners,
    // with down directly below up.
    const QRect downAt(417, 421, 13, 12);
    const QRect upAt(417, 409, 13, 12);
    // Ids 131 to 134 take the down arrow and 135 to 138 the up arrow, one per entry of kStates in
    // that array's order.
    for (std::size_t i = 0; i < 4; ++i) {
        book.addBackup(std::uint16_t(131 + i), drawArrow(crop(times, downAt), kStates[i], false));
        book.addBackup(std::uint16_t(135 + i), drawArrow(crop(times, upAt), kStates[i], true));
    }
    {
        QPainter p(&timePreview);
        const QImage up = drawArrow(crop(times, upAt), State::Normal, true);
        const QImage down = drawArrow(crop(times, downAt), State::Normal, false);
        for (int row = 0; row < 2; ++row) {
            for (int k = 0; k < 5; ++k) {
                // Up arrows sit at the row's top (409 or 447) and down arrows 12 pixels lower (421
                // or 459), x stepping by 56 to follow the well ends in drawTimeLayout.
                p.drawImage(417 + 56 * k, (row == 0 ? 409 : 447), up);
                p.drawImage(417 + 56 * k, (row == 0 ? 421 : 459), down);
            }
        }
        // The action buttons and the close button are the same in both layouts.
        p.drawImage(QRect(70, 478, 348, 112), fieldPreview, QRect(70, 478, 348, 112));
        p.drawImage(QRect(540, 506, 194, 74), fieldPreview, QRect(540, 506, 194, 74));
        p.drawImage(QRect(835, 10, 32, 32), fieldPreview, QRect(835, 10, 32, 32));
    }
    book.addPreview(QStringLiteral("backup 101 with its buttons"), fieldPreview);
    book.addPreview(QStringLiteral("backup 102 with its spinner arrows"), timePreview);
}

} // namespace vordel::artwork
