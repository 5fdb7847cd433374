#include "libs/DisplayLib/DisplaySurface.h"

#include "libs/DisplayLib/PixelRows.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <cstring>

namespace displaylib {

namespace {

constexpr std::uint32_t kMaxSide = 4096;
constexpr std::size_t kTitleBytes = 28;
const QColor kLineColour(200, 200, 200);
const QColor kTextColour(255, 255, 255);
const QColor kPlateColour(0, 0, 0, 170);

int gridFor(int tiles)
{
    if (tiles <= 1)
        return 1;
    return tiles <= 4 ? 2 : (tiles <= 9 ? 3 : 4);
}

} // namespace

DisplaySurface::DisplaySurface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

bool DisplaySurface::setPicture(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    if (!pixels || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    {
        std::lock_guard fill(m_fillMutex);
        const QRect shown = fillBackPicture(width, height, pixels);
        std::lock_guard lock(m_mutex);
        std::swap(m_state.picture, m_back);
        m_state.pictureSource = shown;
        m_state.hasPicture = true;
    }
    requestRepaint();
    return true;
}

QRect DisplaySurface::fillBackPicture(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    QRect source;
    QSize target;
    {
        std::lock_guard lock(m_mutex);
        const int* m = m_state.margins;
        source = QRect(0, 0, static_cast<int>(width), static_cast<int>(height)).adjusted(m[0], m[1], -m[2], -m[3]);
        target = m_paintedSize;
    }
    if (!source.isValid())
        return {};
    // Before the first paint the size is not known: keep the whole picture for the painter to scale.
    const QSize size = target.isEmpty() ? QSize(static_cast<int>(width), static_cast<int>(height)) : target;
    // The painter may still hold the previous picture: then start a new one rather than copy it.
    if (m_back.size() != size || m_back.format() != QImage::Format_RGB32 || !m_back.isDetached())
        m_back = QImage(size, QImage::Format_RGB32);
    const std::size_t stride = std::size_t{width} * 3;
    if (target.isEmpty()) {
        for (std::uint32_t y = 0; y < height; ++y)
            bgr24ToRgb32(pixels + y * stride, reinterpret_cast<std::uint32_t*>(m_back.scanLine(static_cast<int>(y))),
                         width);
        return source;
    }
    m_scaler.scale(pixels, stride, PictureArea{source.x(), source.y(), source.width(), source.height()},
                   reinterpret_cast<std::uint32_t*>(m_back.bits()), static_cast<std::size_t>(m_back.bytesPerLine()),
                   size.width(), size.height());
    return m_back.rect();
}

void DisplaySurface::setDivision(std::uint32_t tiles, std::uint32_t firstChannel)
{
    {
        std::lock_guard lock(m_mutex);
        m_state.pip = false;
        m_state.tiles = static_cast<int>(std::min<std::uint32_t>(tiles, kMaxChannels));
        m_state.firstChannel = static_cast<int>(std::min<std::uint32_t>(firstChannel, kMaxChannels));
    }
    requestRepaint();
}

void DisplaySurface::setDivisionPip(std::uint32_t mainChannel, std::uint32_t insetChannel)
{
    {
        std::lock_guard lock(m_mutex);
        m_state.pip = true;
        m_state.tiles = 1;
        m_state.firstChannel = static_cast<int>(std::min<std::uint32_t>(mainChannel, kMaxChannels));
        m_state.insetChannel = static_cast<int>(std::min<std::uint32_t>(insetChannel, kMaxChannels));
    }
    requestRepaint();
}

void DisplaySurface::setMargin(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    std::lock_guard lock(m_mutex);
    const std::uint32_t values[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        m_state.margins[i] = static_cast<int>(std::min(values[i], kMaxSide));
}

void DisplaySurface::setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                             std::uint32_t minute, std::uint32_t second)
{
    const std::array<std::uint32_t, 6> fields{year, month, day, hour, minute, second};
    {
        // Every frame sets the time; the text changes once a second.
        std::lock_guard lock(m_mutex);
        if (fields == m_timeFields && !m_state.time.isEmpty())
            return;
    }
    const QString text = QStringLiteral("%1/%2/%3 %4:%5:%6")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'))
                             .arg(second, 2, 10, QLatin1Char('0'));
    std::lock_guard lock(m_mutex);
    m_timeFields = fields;
    m_state.time = text;
}

void DisplaySurface::setOsdMode(std::uint32_t mode)
{
    {
        std::lock_guard lock(m_mutex);
        m_state.osdMode = static_cast<int>(std::min<std::uint32_t>(mode, 255));
    }
    requestRepaint();
}

void DisplaySurface::setCameraTitle(std::uint32_t channel, const std::uint8_t* title)
{
    if (!title || channel >= kMaxChannels)
        return;
    const char* text = reinterpret_cast<const char*>(title);
    // Titles travel in the recorder's multibyte code page, not always terminated.
    const QString decoded = QString::fromStdU16String(
        platform::CodePage::system().toUtf16(std::string_view(text, strnlen(text, kTitleBytes))));
    {
        std::lock_guard lock(m_mutex);
        m_state.titles[channel] = decoded;
    }
    requestRepaint();
}

void DisplaySurface::clearPicture()
{
    {
        std::lock_guard lock(m_mutex);
        m_state.picture = QImage();
        m_state.hasPicture = false;
    }
    requestRepaint();
}

void DisplaySurface::requestRepaint()
{
    // Every frame sets several things; one queued request covers them all.
    // It is queued to this widget's thread and dropped if the widget is gone by then.
    if (m_repaintPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repaintPending.store(false);  // before update(): a later change queues again
            update();
        },
        Qt::QueuedConnection);
}

void DisplaySurface::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        for (LaidOutText& title : m_titleLayouts)
            title = LaidOutText{};
        m_timeLayout = LaidOutText{};
    }
    QWidget::changeEvent(event);
}

void DisplaySurface::paintEvent(QPaintEvent*)
{
    const QRect area = rect();
    State state;
    {
        std::lock_guard lock(m_mutex);
        state = m_state;  // the picture and the texts are shared, not copied
        // The next pictures are scaled to this size, in device pixels.
        m_paintedSize = area.size() * devicePixelRatio();
    }
    QPainter painter(this);
    // A picture covers the whole area; one scaled for another size is scaled again here.
    const bool showPicture = state.hasPicture && !state.picture.isNull() && state.pictureSource.isValid();
    if (showPicture)
        painter.drawImage(area, state.picture, state.pictureSource);
    else
        painter.fillRect(area, Qt::black);
    if (!state.hasPicture)
        return;
    drawLayout(painter, state, area);
    if (state.osdMode == kOsdTime && !state.time.isEmpty())
        drawTime(painter, state.time);
}

void DisplaySurface::drawTime(QPainter& painter, const QString& time)
{
    // Bottom right on a dark plate: the recorder burns its own labels
    // into the top left and bottom left of each camera picture.
    const LaidOutText& text = laidOut(m_timeLayout, time);
    const QRect box = text.inkBounds.adjusted(-4, -2, 4, 2);
    const QRect area = rect();
    const QRect plate(area.right() - box.width() - 4, area.bottom() - box.height() - 4, box.width(), box.height());
    painter.fillRect(plate, kPlateColour);
    painter.setPen(kTextColour);
    // Centred as text alignment centres it: the vertical offset in whole pixels.
    painter.drawStaticText(QPointF(plate.x() + (plate.width() - text.advance) / 2,
                                   plate.y() - qRound(-(plate.height() - text.height) / 2)),
                           text.layout);
}

void DisplaySurface::drawTitle(QPainter& painter, const State& state, int channel, const QRect& tile)
{
    if (channel < 0 || channel >= kMaxChannels || state.titles[channel].isEmpty())
        return;
    const LaidOutText& text = laidOut(m_titleLayouts[channel], state.titles[channel]);
    // Right-aligned at the top of the tile, cut to the tile when it is wider.
    const QRect box = tile.adjusted(4, 2, -4, -2);
    painter.setPen(kTextColour);
    if (!text.singleLine) {
        painter.drawText(box, Qt::AlignRight | Qt::AlignTop, text.text);
        return;
    }
    const QPointF at(box.x() + box.width() - text.advance, box.y());
    const bool fits = QRectF(box).contains(QRectF(at, QSizeF(text.advance, text.height)));
    if (!fits) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.drawStaticText(at, text.layout);
    if (!fits)
        painter.restore();
}

const DisplaySurface::LaidOutText& DisplaySurface::laidOut(LaidOutText& cache, const QString& text) const
{
    if (cache.text == text && !cache.layout.text().isEmpty())
        return cache;
    cache.text = text;
    // Text alignment shows tabs and carriage returns as spaces; line breaks
    // and length variants are left to it (drawn uncached).
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    cache.singleLine = !text.contains(QLatin1Char('\n')) && !text.contains(QChar(0x9C));
    cache.layout = QStaticText(shown);
    cache.layout.setTextFormat(Qt::PlainText);
    cache.layout.prepare(QTransform(), font());
    // The advance and height that text alignment uses (trailing spaces counted).
    QTextLayout line(shown, font());
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    line.setTextOption(option);
    line.beginLayout();
    const QTextLine first = line.createLine();
    line.endLayout();
    cache.advance = first.isValid() ? first.horizontalAdvance() : 0;
    cache.height = first.isValid() ? first.height() : 0;
    cache.inkBounds = QFontMetrics(font()).boundingRect(text);
    return cache;
}

void DisplaySurface::drawLayout(QPainter& painter, const State& state, const QRect& area)
{
    if (state.pip) {
        // The recorder puts the inset at the bottom right, a third of each side.
        const int w = area.width() / 3;
        const int h = area.height() / 3;
        const QRect inset(area.right() - w - area.width() / 40, area.bottom() - h - area.height() / 30, w, h);
        drawTitle(painter, state, state.firstChannel, area);
        // A one-pixel outline around the inset (right and bottom edges one past it, as a pen draws them).
        painter.fillRect(inset.x(), inset.y(), inset.width() + 1, 1, kLineColour);
        painter.fillRect(inset.x(), inset.y() + inset.height(), inset.width() + 1, 1, kLineColour);
        painter.fillRect(inset.x(), inset.y(), 1, inset.height() + 1, kLineColour);
        painter.fillRect(inset.x() + inset.width(), inset.y(), 1, inset.height() + 1, kLineColour);
        drawTitle(painter, state, state.insetChannel, inset);
        return;
    }
    const int grid = gridFor(state.tiles);
    for (int i = 0; i < grid * grid; ++i) {
        const int x0 = area.left() + area.width() * (i % grid) / grid;
        const int x1 = area.left() + area.width() * (i % grid + 1) / grid;
        const int y0 = area.top() + area.height() * (i / grid) / grid;
        const int y1 = area.top() + area.height() * (i / grid + 1) / grid;
        drawTitle(painter, state, state.firstChannel + i, QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
    }
    // One-pixel lines between the tiles, filled rather than stroked (the same pixels, cheaper).
    for (int k = 1; k < grid; ++k) {
        const int x = area.left() + area.width() * k / grid;
        const int y = area.top() + area.height() * k / grid;
        painter.fillRect(x, area.top(), 1, area.height(), kLineColour);
        painter.fillRect(area.left(), y, area.width(), 1, kLineColour);
    }
}

} // namespace displaylib
