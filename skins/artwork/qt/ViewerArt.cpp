// The viewer's skin pack: the layout of the view, the key panel, the
// playback panel and the search dialog, and every picture they ask for.
#include "libs/BitmapPackLib/WidgetColours.h"
#include "skins/artwork/KeyPictures.h"
#include "skins/artwork/qt/ArtBook.h"
#include "skins/artwork/qt/ArtKit.h"

#include <QPainterPath>

#include <cstdio>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace vordel::artwork {

namespace {

using platform::Rect;

// Number handed to the video surface as its display variant.
constexpr std::uint32_t kProductId = 0x00000001;
// The view copies its background treating pure blue as transparent: keep it out.
const std::vector<std::uint32_t> kViewKeys = {0x0000FF};

// Rects hold left, top, right and bottom edges, as rectAt shows. The view is 876×656. The key
// panel (504×145) and the playback panel (138×145) sit side by side below the video. The search
// dialog is 640×440. kSlider and kThumb are in search-dialog coordinates.
constexpr Rect kView{0, 0, 876, 656};
constexpr Rect kKeyPanel{16, 513, 520, 658};
constexpr Rect kPlayPanel{522, 513, 660, 658};
constexpr Rect kSearchDialog{118, 70, 758, 510};
constexpr Rect kSlider{40, 262, 520, 290};
constexpr Rect kThumb{40, 262, 54, 290};

// Turns a size into far edges. For example, rectAt(694, 180, 84, 24) gives {694, 180, 778, 204}.
Rect rectAt(int left, int top, int width, int height)
{
    return Rect{left, top, left + width, top + height};
}

using IconFn = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// A rect is given in the coordinates of the background that the button is cropped from and packed
// against.
struct ButtonDesign {
    std::uint32_t id;
    Rect rect;
    Content content;
    ButtonStyle style;
};

// ---- view (10001) --------------------------------------------------------

namespace view {
// The right column holds the connection, the view's keys, PTZ and the status
// list; the band below the video is kept for the key and playback panels,
// which a type 3 recorder pins there, so they never cover the status list.
constexpr int kColumnLeft = 694;
constexpr int kColumnRight = 866;
constexpr Rect kAddress{694, 78, 866, 98};
constexpr Rect kPort{694, 116, 744, 136};
constexpr Rect kUser{752, 116, 866, 136};
constexpr Rect kPassword{694, 154, 866, 174};
constexpr Rect kStatus{694, 448, 866, 648};
constexpr Rect kVideo{10, 50, 682, 498};
constexpr Rect kPtzChannel{810, 304, 840, 328};
constexpr Rect kVersion{560, 10, 820, 34};
// The PTZ pad is a 3×3 grid of 28-pixel cells on a 31-pixel step, which leaves 3-pixel gaps. It
// spans 694 to 784 across and 334 to 424 down. The centre cell is the hub drawn on the background,
// not a button.
constexpr int kPadLeft = 694;
constexpr int kPadTop = 334;
constexpr int kPadCell = 28;
constexpr int kPadStep = 31;
} // namespace view

// There are 22 buttons, with ids stepping by 4 from 20000 to 20084.
std::vector<ButtonDesign> viewButtons()
{
    ButtonStyle plain;
    ButtonStyle connect;
    connect.tint = theme::ok().darker(115);
    ButtonStyle danger;
    danger.tint = theme::danger();
    danger.shape = Shape::Circle;
    ButtonStyle round;
    round.shape = Shape::Circle;
    // Every pad arrow shares the same icon scale. Only the angle changes.
    auto arrow = [](qreal degrees) {
        return iconContent([degrees](QPainter& p, const QRectF& a, const QColor& ink) { icon::arrow(p, a, ink, degrees); }, 0.16);
    };
    // For example, pad(2, 1) gives rectAt(756, 365, 28, 28), which is the middle of the right
    // column.
    auto pad = [](int col, int row) {
        return rectAt(view::kPadLeft + col * view::kPadStep, view::kPadTop + row * view::kPadStep, view::kPadCell,
                      view::kPadCell);
    };
    // The eight pad arrows run clockwise from the top cell. 0° is up at pad(1, 0), and each step
    // adds 45°, ending at 315° in the top-left cell.
    return {
        {20000, rectAt(694, 180, 84, 24), iconTextContent(&icon::network, QStringLiteral("CONNECT"), 10), connect},
        {20004, rectAt(782, 180, 84, 24), iconTextContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::link(p, a, c, false); }, QStringLiteral("DISCONNECT"), 10), plain},
        {20008, rectAt(838, 6, 30, 30), iconContent(&icon::close, 0.12), danger},
        {20012, rectAt(694, 228, 84, 24), iconTextContent(&icon::keypad, QStringLiteral("KEYS"), 11), plain},
        {20016, rectAt(782, 228, 84, 24), iconTextContent(&icon::setup, QStringLiteral("SETUP"), 11), plain},
        {20020, rectAt(792, 338, 36, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::zoom(p, a, c, true); }, 0.08), plain},
        {20024, rectAt(830, 338, 36, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::zoom(p, a, c, false); }, 0.08), plain},
        {20028, rectAt(782, 304, 24, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 270); }, 0.12), plain},
        {20032, rectAt(844, 304, 22, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 90); }, 0.12), plain},
        {20036, rectAt(792, 382, 36, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::focus(p, a, c, true); }, 0.08), plain},
        {20040, rectAt(830, 382, 36, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::focus(p, a, c, false); }, 0.08), plain},
        {20044, pad(1, 0), arrow(0), round},
        {20048, pad(2, 0), arrow(45), round},
        {20052, pad(2, 1), arrow(90), round},
        {20056, pad(2, 2), arrow(135), round},
        {20060, pad(1, 2), arrow(180), round},
        {20064, pad(0, 2), arrow(225), round},
        {20068, pad(0, 1), arrow(270), round},
        {20072, pad(0, 0), arrow(315), round},
        {20076, rectAt(694, 256, 84, 24), iconTextContent(&icon::talk, QStringLiteral("TALK"), 11), plain},
        {20080, rectAt(782, 256, 84, 24), iconTextContent(&icon::search, QStringLiteral("SEARCH"), 11), plain},
        {20084, rectAt(694, 304, 84, 24), iconTextContent(&icon::camera, QStringLiteral("PTZ"), 11), plain},
    };
}

// The label is 12 pixels high and starts 14 pixels above the field. For kAddress (top 78) it
// covers 64 to 76, just clear of the field.
void fieldLabel(QPainter& p, const Rect& field, const QString& text)
{
    p.setFont(font(10));
    p.setPen(theme::dimText());
    p.drawText(QRectF(field.left, field.top - 14, field.width(), 12), Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage drawViewBackground()
{
    // The picture is the size of the whole view. The buttons and the review pictures are later
    // cropped from it or painted on it.
    QImage image(kView.width(), kView.height(), QImage::Format_RGB32);
    QPainter p(&image);
    fillWindowBackground(p, QRectF(0, 0, kView.width(), kView.height()));
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient header(0, 0, 0, 42);
    header.setColorAt(0, QColor(0x1F, 0x2C, 0x3B));
    header.setColorAt(1, QColor(0x12, 0x19, 0x22));
    // The header band is 42 pixels deep. The accent rule under it is drawn at y 42 with an 8-pixel
    // margin on each side.
    p.fillRect(QRectF(0, 0, kView.width(), 42), header);
    p.setPen(QPen(theme::accent(), 2));
    p.drawLine(QPointF(8, 42), QPointF(kView.width() - 8, 42));
    p.setPen(Qt::NoPen);
    p.setBrush(theme::accent());
    p.drawRoundedRect(QRectF(10, 8, 26, 26), 5, 5);
    icon::camera(p, QRectF(14, 12, 18, 18), QColor(0x0D, 0x12, 0x18));
    p.setFont(font(17));
    p.setPen(theme::text());
    p.drawText(QRectF(44, 4, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZAZ CLIENT"));
    p.setFont(font(11, false));
    p.setPen(theme::dimText());
    p.drawText(QRectF(172, 4, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LIVE  \u2022  PLAYBACK  \u2022  PTZ"));

    // Video frame: the video surface covers the inside.
    fillPanel(p, QRectF(view::kVideo.left - 4, view::kVideo.top - 4, view::kVideo.width() + 8, view::kVideo.height() + 8), 4);
    // The panel is drawn 4 pixels larger on each side, so filling only the video rect leaves a
    // 4-pixel frame around the well.
    p.fillRect(toQRect(view::kVideo), theme::well());
    p.setFont(font(13));
    p.setPen(QColor(0x3A, 0x48, 0x58));
    p.drawText(toQRect(view::kVideo), Qt::AlignCenter, QStringLiteral("NO VIDEO"));

    // The tray under the video where the key and playback panels open.
    const QRectF tray(kKeyPanel.left, kKeyPanel.top, kPlayPanel.right - kKeyPanel.left, kKeyPanel.height() - 4);
    p.setPen(QPen(theme::panelEdge(), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel dashed pen on pixel centres, so the outline stays
    // sharp.
    p.drawRoundedRect(tray.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(font(11, false));
    p.setPen(theme::dimText());
    p.drawText(tray, Qt::AlignCenter, QStringLiteral("KEYS OPENS THE RECORDER'S KEY PANEL HERE"));

    // Right column.
    fillPanel(p, QRectF(686, 46, 186, 606), 6);
    // 866 − 694 gives a width of 172, which every section title in the column shares.
    const qreal columnWidth = view::kColumnRight - view::kColumnLeft;
    drawSectionTitle(p, QRectF(view::kColumnLeft, 48, columnWidth, 14), QStringLiteral("CONNECTION"));
    fieldLabel(p, view::kAddress, QStringLiteral("ADDRESS"));
    fieldLabel(p, view::kPort, QStringLiteral("PORT"));
    fieldLabel(p, view::kUser, QStringLiteral("USER ID"));
    fieldLabel(p, view::kPassword, QStringLiteral("PASSWORD"));
    // The labels are drawn first. They lie above their fields, so the wells don't cover them.
    for (const Rect& field : {view::kAddress, view::kPort, view::kUser, view::kPassword})
        fillWell(p, toQRect(field), 3);
    drawSectionTitle(p, QRectF(view::kColumnLeft, 210, columnWidth, 14), QStringLiteral("CONTROL"));
    drawSectionTitle(p, QRectF(view::kColumnLeft, 286, columnWidth, 14), QStringLiteral("PTZ"));
    fillWell(p, toQRect(view::kPtzChannel), 3);
    // Hub of the direction pad.
    const QRectF hub(view::kPadLeft + view::kPadStep, view::kPadTop + view::kPadStep, view::kPadCell, view::kPadCell);
    // The hub takes the pad's centre cell, at (725, 365) with size 28×28.
    p.setPen(QPen(theme::panelEdge(), 1));
    p.setBrush(theme::well());
    p.drawEllipse(hub);
    p.setBrush(theme::accent().darker(170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(hub.center(), 6, 6);
    p.setFont(font(9));
    p.setPen(theme::dimText());
    // These captions sit in the gaps under the zoom pair (338–362) and the focus pair (382–406).
    p.drawText(QRectF(792, 364, 74, 14), Qt::AlignCenter, QStringLiteral("ZOOM"));
    p.drawText(QRectF(792, 408, 74, 14), Qt::AlignCenter, QStringLiteral("FOCUS"));
    drawSectionTitle(p, QRectF(view::kColumnLeft, 430, columnWidth, 14), QStringLiteral("STATUS"));
    fillWell(p, toQRect(view::kStatus), 3);
    return image;
}

// ---- panel backgrounds (10002, 10003) ----------------------------------

QImage drawPanelBackground(int width, int height, const QString& title)
{
    // The picture has the panel's own size, so the button rects in this panel's button lists are
    // relative to it.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    fillWindowBackground(p, QRectF(0, 0, width, height));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::accent().darker(130), 1));
    p.setBrush(Qt::NoBrush);
    // The 1-pixel accent border is placed at half-pixel offsets so it lies on the outermost pixel
    // row and column.
    p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    // The title strip covers y 2 to 16. Both panels place their first buttons at y 18 or lower, so
    // a title never runs under a key.
    if (!title.isEmpty()) {
        p.setFont(font(9));
        p.setPen(theme::dimText());
        p.drawText(QRectF(6, 2, width - 12, 14), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    return image;
}

// ---- key faces -------------------------------------------------------------

// A key's picture, drawn from the recorder meaning its face stands for.
Content faceContent(const KeyPicture& key, qreal captionSize)
{
    // over puts the caption under the icon, beside puts it next to the icon, and only draws the
    // icon alone at scale 0.14.
    const QString caption = QString::fromStdString(captionOf(key));
    auto over = [&](IconFn draw) { return iconOverTextContent(std::move(draw), caption, captionSize); };
    auto beside = [&](IconFn draw) { return iconTextContent(std::move(draw), caption, captionSize); };
    auto only = [](IconFn draw) { return iconContent(std::move(draw), 0.14); };
    switch (key.face) {
    // Camera number keys are text only, at size 16, whatever captionSize the panel asks for.
    case KeyFace::Camera: return textContent(caption, 16);
    case KeyFace::Division4:
    case KeyFace::Division9:
    case KeyFace::Division16: {
        // For example, Division9 gives 9 cells to the division icon.
        const int cells = key.face == KeyFace::Division4 ? 4 : key.face == KeyFace::Division9 ? 9 : 16;
        return only([cells](QPainter& p, const QRectF& a, const QColor& c) { icon::division(p, a, c, cells); });
    }
    case KeyFace::Previous: return over([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 270); });
    case KeyFace::Next: return over([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 90); });
    case KeyFace::Sequence: return over(&icon::sequence);
    case KeyFace::Pip: return over(&icon::pip);
    case KeyFace::Zoom: return over([](QPainter& p, const QRectF& a, const QColor& c) { icon::zoom(p, a, c, true); });
    case KeyFace::Freeze: return over(&icon::freeze);
    case KeyFace::Exit: return over(&icon::exit);
    case KeyFace::Record: return over(&icon::record);
    case KeyFace::Stop: return over(&icon::stop);
    case KeyFace::Play: return over(&icon::play);
    case KeyFace::Forward: return only(&icon::play);
    case KeyFace::Backward: return only(&icon::playBackward);
    case KeyFace::Pause: return only(&icon::pause);
    case KeyFace::Slower: return beside(&icon::slower);
    case KeyFace::Faster: return beside(&icon::faster);
    case KeyFace::StepBack: return only(&icon::stepBackward);
    case KeyFace::StepForward: return only(&icon::stepForward);
    case KeyFace::JumpBack: return beside([](QPainter& p, const QRectF& a, const QColor& c) { icon::jump(p, a, c, false); });
    case KeyFace::JumpForward: return beside([](QPainter& p, const QRectF& a, const QColor& c) { icon::jump(p, a, c, true); });
    case KeyFace::VideoOnOff: return over(&icon::monitor);
    case KeyFace::ClosePanel: return iconContent(&icon::close, 0.1);
    }
    // This is reached only by a face value that the switch doesn't list. Such a key still gets its
    // caption as text.
    return textContent(caption, captionSize);
}

// The keys of a panel at their places, each with the face its table gives it.
struct KeyPlace {
    std::uint32_t id;
    Rect rect;
    // A place without a style gets the default-constructed ButtonStyle.
    ButtonStyle style = {};
};

// Empty when a place has no picture in the table or a picture has no place.
std::vector<ButtonDesign> panelButtons(const std::vector<KeyPlace>& places, std::span<const KeyPicture> pictures,
                                       qreal captionSize)
{
    std::vector<ButtonDesign> buttons;
    for (const KeyPlace& place : places) {
        // Each place is looked up by its id. `pictures` is used only for the count check below.
        const KeyPicture* key = findKeyPicture(place.id);
        if (!key) {
            std::fprintf(stderr, "skin_artwork_gen: key %u has no picture\n", place.id);
            return {};
        }
        buttons.push_back({place.id, place.rect, faceContent(*key, captionSize), place.style});
    }
    // This catches a table entry that no place uses. The counts must match exactly, or the whole
    // panel is dropped.
    if (buttons.size() != pictures.size()) {
        std::fprintf(stderr, "skin_artwork_gen: %zu keys placed, %zu pictures\n", buttons.size(), pictures.size());
        return {};
    }
    return buttons;
}

// ---- key panel (10002) ---------------------------------------------------

std::vector<ButtonDesign> keyPanelButtons()
{
    ButtonStyle close;
    close.tint = theme::danger();
    close.shape = Shape::Circle;
    std::vector<KeyPlace> places;
    for (int n = 1; n <= 16; ++n) {
        const int col = (n - 1) % 8;
        const int row = (n - 1) / 8;
        // Camera keys 1 to 16 sit in two rows of eight, each 36 pixels on a 40-pixel step. For
        // example, n = 9 gives id 20232 at rectAt(8, 60, 36, 36).
        places.push_back({std::uint32_t(20200 + 4 * (n - 1)), rectAt(8 + col * 40, 20 + row * 40, 36, 36)});
    }
    places.push_back({20264, rectAt(340, 20, 36, 36)});
    places.push_back({20268, rectAt(380, 20, 36, 36)});
    places.push_back({20272, rectAt(420, 20, 36, 36)});
    // The close key is a smaller red circle in the top-right corner.
    places.push_back({20312, rectAt(468, 20, 28, 28), close});
    places.push_back({20288, rectAt(340, 60, 36, 36)});
    places.push_back({20316, rectAt(380, 60, 36, 36)});
    places.push_back({20320, rectAt(420, 60, 36, 36)});
    // The bottom row has eight keys 56 wide on a 60-pixel step, from x 8 to 484 inside the
    // 504-wide panel. They are placed in this order, left to right.
    const std::uint32_t bottomRow[] = {20280, 20284, 20292, 20296, 20304, 20300, 20276, 20308};
    for (int i = 0; i < 8; ++i)
        places.push_back({bottomRow[i], rectAt(8 + i * 60, 102, 56, 36)});
    // There are 31 places in all (16 + 7 + 8). They must match the key panel table one for one.
    return panelButtons(places, keyPanelPictures(), 8);
}

// ---- playback panel (10003) ----------------------------------------------

std::vector<ButtonDesign> playPanelButtons()
{
    ButtonStyle stop;
    stop.tint = theme::danger().darker(130);
    // There are three 40-wide columns (x 5 to 133) over four rows, then two 62-wide pairs. All of
    // them fit the 138-wide panel.
    return panelButtons({
                            {20400, rectAt(5, 18, 40, 28)},
                            {20416, rectAt(49, 18, 40, 28)},
                            {20424, rectAt(93, 18, 40, 28)},
                            {20404, rectAt(5, 50, 40, 28)},
                            {20428, rectAt(49, 50, 40, 28), stop},
                            {20412, rectAt(93, 50, 40, 28)},
                            {20408, rectAt(5, 82, 62, 28)},
                            {20420, rectAt(71, 82, 62, 28)},
                            {20432, rectAt(5, 114, 62, 26)},
                            {20436, rectAt(71, 114, 62, 26)},
                        },
                        playbackPanelPictures(), 9);
}

// ---- search dialog (10004) -----------------------------------------------

namespace search {
// The first and last record wells are two 290-wide fields side by side under their labels.
constexpr Rect kFirst{20, 62, 310, 86};
constexpr Rect kLast{330, 62, 620, 86};
// The time-search labels are drawn on the background at the combos' left
// edges: the calendar (30-205) and the event list cover them in the event
// mode, so no label may start in the gap between the two.
constexpr Rect kCombos[6] = {{40, 184, 120, 208}, {132, 184, 192, 208}, {212, 184, 272, 208},
                             {296, 184, 356, 208}, {368, 184, 428, 208}, {440, 184, 500, 208}};
constexpr Rect kPosition{532, 264, 592, 288};
// The calendar and the event list share the content area. kRecordList (30, 150, 610, 414) is
// exactly the well painted on the background.
constexpr Rect kEventList{208, 150, 610, 378};
constexpr Rect kPage{450, 386, 500, 410};
constexpr Rect kPageCount{504, 386, 552, 410};
constexpr Rect kCalendar{30, 150, 205, 345};
constexpr Rect kRecordList{30, 150, 610, 414};
} // namespace search

QImage drawSearchBackground()
{
    const int w = kSearchDialog.width();
    const int h = kSearchDialog.height();
    // The picture is the size of the dialog (640×440), so everything in it uses dialog
    // coordinates, as kSlider does.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    fillWindowBackground(p, QRectF(0, 0, w, h));
    p.setRenderHint(QPainter::Antialiasing);
    // The header here is 36 pixels deep, not the view's 42, and it has no camera badge.
    QLinearGradient header(0, 0, 0, 36);
    header.setColorAt(0, QColor(0x1F, 0x2C, 0x3B));
    header.setColorAt(1, QColor(0x12, 0x19, 0x22));
    p.fillRect(QRectF(0, 0, w, 36), header);
    p.setPen(QPen(theme::accent(), 2));
    p.drawLine(QPointF(8, 36), QPointF(w - 8, 36));
    icon::search(p, QRectF(12, 8, 20, 20), theme::accent());
    p.setFont(font(14));
    p.setPen(theme::text());
    p.drawText(QRectF(40, 2, 300, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EVENT SEARCH"));
    p.setPen(QPen(theme::accent().darker(130), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));

    p.setFont(font(10));
    p.setPen(theme::dimText());
    // The labels sit at y 44 to 60, just above the wells at y 62.
    p.drawText(QRectF(search::kFirst.left, 44, 280, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FIRST RECORD"));
    p.drawText(QRectF(search::kLast.left, 44, 280, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LAST RECORD"));
    fillWell(p, toQRect(search::kFirst));
    fillWell(p, toQRect(search::kLast));

    // Content area shared by the three modes; the time-search labels sit
    // where the event and record lists cover them in the other modes.
    fillPanel(p, QRectF(20, 140, 600, 284), 6);
    // This well is the area that the calendar, the event list and the record list cover in their
    // modes.
    p.fillRect(QRectF(30, 150, 580, 264), theme::well());
    const QStringList names = {QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"),
                               QStringLiteral("HOUR"), QStringLiteral("MIN"), QStringLiteral("SEC")};
    p.setFont(font(10));
    p.setPen(theme::dimText());
    // Each label starts at its combo's left edge, 18 pixels above the combos at y 184.
    for (int i = 0; i < 6; ++i)
        p.drawText(QRectF(search::kCombos[i].left, 166, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, names[i]);
    // This label sits at y 244, above the slider at y 262.
    p.drawText(QRectF(kSlider.left, 244, 300, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RECORDED RANGE"));
    fillWell(p, toQRect(search::kPosition));
    p.setFont(font(9, false));
    // FIRST and LAST go under the slider (bottom 290). LAST is right-aligned to end at the
    // slider's right edge, x 520.
    p.drawText(QRectF(kSlider.left, 294, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FIRST"));
    p.drawText(QRectF(kSlider.right - 60, 294, 60, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("LAST"));
    return image;
}

QImage drawSliderChannel(const QImage& background, bool filled)
{
    // The channel is cropped from the dialog background at kSlider, so its pixels around the track
    // match the dialog exactly.
    QImage image = crop(background, toQRect(kSlider)).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // In the 480×28 slider the track is 476×8, from x 2 with its top at y 10.
    const QRectF track(2, kSlider.height() / 2.0 - 4, kSlider.width() - 4, 8);
    p.setPen(QPen(QColor(0x33, 0x42, 0x53), 1));
    // The filled variant is the part left of the thumb. The plain variant is the rest of the
    // channel.
    p.setBrush(filled ? theme::accent() : QColor(0x1B, 0x24, 0x2E));
    p.drawRoundedRect(track, 4, 4);
    if (!filled) {
        p.setPen(QPen(QColor(0x2E, 0x3C, 0x4C), 1));
        // Eleven ticks spread evenly over 466 pixels, from x 7 to 473, 46.6 apart. They sit 3 to 6
        // pixels below the track.
        for (int i = 0; i <= 10; ++i) {
            const qreal x = 7 + i * (kSlider.width() - 14) / 10.0;
            p.drawLine(QPointF(x, track.bottom() + 3), QPointF(x, track.bottom() + 6));
        }
    }
    return image;
}

// The slider thumb: its top-left pixel is the transparent colour, so the
// face is drawn without anti-aliasing on the key background.
QImage drawThumb(State state)
{
    QImage image(kThumb.width(), kThumb.height(), QImage::Format_RGB32);
    // kThumbKey fills the whole picture first, so every pixel the face doesn't cover, including
    // (0, 0), keeps the key colour.
    image.fill(kThumbKey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Any state other than pressed, hover or disabled gets the light grey normal face.
    const QColor face = state == State::Pressed ? theme::accent()
                        : state == State::Hover  ? QColor(0xF0, 0xF4, 0xF8)
                        : state == State::Disabled ? QColor(0x4A, 0x50, 0x58)
                                                   : QColor(0xC8, 0xD2, 0xDC);
    p.setPen(QColor(0x0A, 0x0E, 0x12));
    p.setBrush(face);
    // The face is 11×23, set 1 pixel in from the left and 2 from the top. This keeps the top-left
    // pixel on the key colour.
    p.drawRoundedRect(QRect(1, 2, kThumb.width() - 3, kThumb.height() - 5), 3, 3);
    p.setPen(face.darker(160));
    // Three grip lines run at y 10, 14 and 18, from x 4 to 8.
    for (int i = 0; i < 3; ++i)
        p.drawLine(4, 10 + i * 4, kThumb.width() - 6, 10 + i * 4);
    return image;
}

// The slider at 40 % with its channel-left part and the thumb keyed on its corner colour.
void composeSlider(QImage& dialog, const QImage& channel, const QImage& channelLeft, const QImage& thumb)
{
    // The thumb travels over 480 − 14 = 466 pixels. At 40 % its centre is 466 × 40 / 100 = 186
    // (integer) + 7 = 193 from the slider's left.
    const int thumbCentre = (kSlider.width() - kThumb.width()) * 40 / 100 + kThumb.width() / 2;
    QPainter p(&dialog);
    p.drawImage(QPoint(kSlider.left, kSlider.top), channel);
    // Only the part of the filled channel left of the thumb's centre, columns 0 to 192, is drawn
    // over the plain channel.
    p.drawImage(QPoint(kSlider.left, kSlider.top), channelLeft, QRect(0, 0, thumbCentre, kSlider.height()));
    QImage keyed = thumb.convertToFormat(QImage::Format_ARGB32);
    // Every pixel equal to the top-left one becomes fully transparent, so only the face and its
    // outline are drawn.
    const QRgb key = keyed.pixel(0, 0);
    for (int y = 0; y < keyed.height(); ++y) {
        for (int x = 0; x < keyed.width(); ++x) {
            if (keyed.pixel(x, y) == key)
                keyed.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    // With the values above the thumb's left edge lands at 40 + 193 − 7 = 226 in dialog
    // coordinates.
    p.drawImage(kSlider.left + thumbCentre - kThumb.width() / 2, kSlider.top, keyed);
}

std::vector<ButtonDesign> searchButtons()
{
    ButtonStyle plain;
    ButtonStyle primary;
    primary.tint = QColor(0x1F, 0x6F, 0xA8);
    ButtonStyle close;
    close.tint = theme::danger();
    close.shape = Shape::Circle;
    // Id 20616 is absent here because drawViewerPack packs the slider thumb under it with its own
    // keys.
    return {
        {20600, rectAt(604, 4, 28, 28), iconContent(&icon::close, 0.1), close},
        {20604, rectAt(156, 98, 130, 30), iconTextContent(&icon::calendar, QStringLiteral("EVENT LIST"), 11), plain},
        {20608, rectAt(490, 98, 130, 30), iconTextContent(&icon::play, QStringLiteral("SEARCH"), 12), primary},
        {20612, rectAt(20, 98, 130, 30), iconTextContent(&icon::clock, QStringLiteral("TIME SEARCH"), 11), plain},
        {20620, rectAt(292, 98, 130, 30), iconTextContent(&icon::list, QStringLiteral("RECORD LIST"), 11), plain},
        {20624, rectAt(412, 386, 34, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 270); }, 0.1), plain},
        {20628, rectAt(556, 386, 34, 24), iconContent([](QPainter& p, const QRectF& a, const QColor& c) { icon::chevron(p, a, c, 90); }, 0.1), plain},
    };
}

// ---- widget colours (10007) -----------------------------------------------

// The colours of the viewer's standard widgets, one pixel each, in the order
// of skinpack::WidgetColour: dark faces and light text like the pictures.
QImage drawWidgetColours(std::vector<std::uint32_t>& exact)
{
    using skinpack::WidgetColour;
    // Each colour is stored at its role's index, so the pixel order follows the enum, not the
    // order of the calls below.
    std::array<QColor, skinpack::kWidgetColourCount> colours;
    auto set = [&](WidgetColour role, const QColor& colour) { colours[static_cast<std::size_t>(role)] = colour; };
    set(WidgetColour::Window, theme::panel());
    set(WidgetColour::WindowText, theme::text());
    set(WidgetColour::Base, theme::well());
    set(WidgetColour::AlternateBase, QColor(0x0E, 0x14, 0x1B));
    set(WidgetColour::Text, theme::text());
    set(WidgetColour::Button, QColor(0x2C, 0x39, 0x49));
    set(WidgetColour::ButtonText, theme::text());
    set(WidgetColour::Highlight, QColor(0x1F, 0x6F, 0xA8));
    set(WidgetColour::HighlightedText, QColor(Qt::white));
    set(WidgetColour::DisabledText, QColor(0x8B, 0x98, 0xA8));
    set(WidgetColour::DisabledButton, QColor(0x1C, 0x22, 0x2A));
    set(WidgetColour::ToolTipBase, QColor(0x24, 0x2E, 0x3A));
    set(WidgetColour::ToolTipText, theme::text());
    set(WidgetColour::Frame, QColor(0x44, 0x57, 0x6D));
    set(WidgetColour::Accent, theme::accent());
    QImage row(skinpack::kWidgetColourCount, 1, QImage::Format_RGB32);
    for (int i = 0; i < skinpack::kWidgetColourCount; ++i) {
        row.setPixel(i, 0, colours[static_cast<std::size_t>(i)].rgb());
        // The alpha is masked off because the exact colours are 0xRRGGBB. With an entry for each
        // colour, the quantizer keeps every widget colour exact.
        exact.push_back(colours[static_cast<std::size_t>(i)].rgb() & 0xFFFFFFu);
    }
    return row;
}

// Packs the buttons and paints their normal pictures onto `preview`.
bool addButtons(ArtBook& book, const QImage& background, const std::vector<ButtonDesign>& buttons, QImage& preview)
{
    QPainter p(&preview);
    for (const ButtonDesign& button : buttons) {
        // Each button's state pictures are drawn over its own crop of the background. set[0] is
        // the normal state painted onto the preview.
        const std::array<QImage, 4> set = drawButtonSet(crop(background, toQRect(button.rect)), button.content, button.style);
        // The first failure stops the loop, so the later buttons are neither packed nor painted.
        if (!book.packButton(button.id, button.rect, set, kViewKeys))
            return false;
        p.drawImage(button.rect.left, button.rect.top, set[0]);
    }
    return true;
}

} // namespace

bool drawViewerPack(ArtBook& book)
{
    // The product id is set on the pack before any picture is added.
    book.pack().setProductId(kProductId);
    // `&=` keeps every later step running after a failure. The result is false if any step failed.
    bool ok = true;

    const QImage viewBackground = drawViewBackground();
    // viewBackground stays free of buttons because addButtons crops each button's backdrop from
    // it. The copy collects the painted buttons for the review pictures.
    QImage view = viewBackground;
    ok &= book.packBitmap(10001, kView, viewBackground, kViewKeys);
    ok &= addButtons(book, viewBackground, viewButtons(), view);
    const Rect viewRects[] = {view::kAddress, view::kPort, view::kUser, view::kPassword,
                              view::kStatus, view::kVideo, view::kPtzChannel, view::kVersion};
    // Ids 30100 to 30107 follow the order of viewRects: the four connection fields, status, video,
    // PTZ channel and version.
    for (std::uint32_t i = 0; i < 8; ++i)
        ok &= book.packRect(30100 + i, viewRects[i]);

    const QImage keyPanel = drawPanelBackground(kKeyPanel.width(), kKeyPanel.height(), QStringLiteral("KEY PANEL"));
    QImage keyPreview = keyPanel;
    ok &= book.packBitmap(10002, kKeyPanel, keyPanel, kViewKeys);
    const std::vector<ButtonDesign> keyButtons = keyPanelButtons();
    // An empty list from a table mismatch counts as a failure. Short-circuiting then skips
    // addButtons.
    ok &= !keyButtons.empty() && addButtons(book, keyPanel, keyButtons, keyPreview);

    const QImage playPanel = drawPanelBackground(kPlayPanel.width(), kPlayPanel.height(), QStringLiteral("PLAYBACK"));
    QImage playPreview = playPanel;
    ok &= book.packBitmap(10003, kPlayPanel, playPanel, kViewKeys);
    const std::vector<ButtonDesign> playButtons = playPanelButtons();
    ok &= !playButtons.empty() && addButtons(book, playPanel, playButtons, playPreview);

    const QImage searchBackground = drawSearchBackground();
    ok &= book.packBitmap(10004, kSearchDialog, searchBackground, kViewKeys);
    // Both channel variants are cropped from searchBackground, which addButtons never paints. This
    // keeps their edges matched to the bare dialog.
    const QImage channel = drawSliderChannel(searchBackground, false);
    ok &= book.packBitmap(10005, kSlider, channel, kViewKeys);
    const QImage channelLeft = drawSliderChannel(searchBackground, true);
    ok &= book.packBitmap(10006, kSlider, channelLeft, kViewKeys);
    QImage searchPreview = searchBackground;
    ok &= addButtons(book, searchBackground, searchButtons(), searchPreview);
    std::array<QImage, 4> thumb;
    for (std::size_t i = 0; i < 4; ++i)
        thumb[i] = drawThumb(kStates[i]);
    // The preview shows only the normal thumb (thumb[0]), keyed on its corner colour.
    composeSlider(searchPreview, channel, channelLeft, thumb[0]);
    // The thumb keeps its key colour (as RGB) and pure blue as exact palette entries.
    ok &= book.packButton(20616, kThumb, thumb, {kThumbKey & 0xFFFFFFu, 0x0000FF});
    std::vector<std::uint32_t> exactColours;
    // This is called before packBitmap so that exactColours is already filled when it is passed.
    const QImage colours = drawWidgetColours(exactColours);
    // The colours are packed as a 1-pixel-high row, one pixel per widget role.
    ok &= book.packBitmap(skinpack::kWidgetColoursId, Rect{0, 0, skinpack::kWidgetColourCount, 1}, colours, exactColours);
    const Rect searchRects[] = {search::kFirst, search::kLast, search::kCombos[0], search::kCombos[1],
                                search::kCombos[2], search::kCombos[3], search::kCombos[4], search::kCombos[5],
                                search::kPosition, search::kEventList, search::kPage, search::kPageCount,
                                search::kCalendar, search::kRecordList};
    // Ids 30108 to 30121 continue right after the view's rects. They follow the order of
    // searchRects: the two wells, the six combos, then the position, event list, page, page count,
    // calendar and record list.
    for (std::uint32_t i = 0; i < 14; ++i)
        ok &= book.packRect(30108 + i, searchRects[i]);

    // Review pictures: the view with both panels pinned below the video, and with the search dialog open.
    QImage withPanels = view;
    {
        // The painter lives in its own scope, so it finishes with the picture before addPreview
        // takes it.
        QPainter p(&withPanels);
        p.drawImage(kKeyPanel.left, kKeyPanel.top, keyPreview);
        p.drawImage(kPlayPanel.left, kPlayPanel.top, playPreview);
    }
    book.addPreview(QStringLiteral("view 10001 with key panel 10002 and playback panel 10003"), withPanels);
    QImage withSearch = view;
    {
        // The dialog is placed at its own offset in the view, which shows how its dialog-relative
        // art lines up on screen.
        QPainter p(&withSearch);
        p.drawImage(kSearchDialog.left, kSearchDialog.top, searchPreview);
    }
    book.addPreview(QStringLiteral("view 10001 with search dialog 10004"), withSearch);
    return ok;
}

} // namespace vordel::artwork
