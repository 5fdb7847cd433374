#include "libs/DisplayLib/DisplaySurface.h"

#include "platform/CodePage.h"

#include <QMetaObject>
#include <QPainter>

#include <cstring>

namespace displaylib {

namespace {

constexpr std::uint32_t kMaxSide = 4096;
constexpr std::size_t kTitleBytes = 28;
const QColor kLineColour(200, 200, 200);
const QColor kTextColour(255, 255, 255);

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
        std::lock_guard lock(m_mutex);
        QImage& picture = m_state.picture;
        const QSize size(static_cast<int>(width), static_cast<int>(height));
        // The painter may hold a shallow copy; writing then detaches, never tears.
        if (picture.size() != size || picture.format() != QImage::Format_BGR888)
            picture = QImage(size, QImage::Format_BGR888);
        const std::size_t row = std::size_t{width} * 3;
        for (std::uint32_t y = 0; y < height; ++y)
            std::memcpy(picture.scanLine(static_cast<int>(y)), pixels + y * row, row);
    }
    requestRepaint();
    return true;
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
    const QString text = QStringLiteral("%1/%2/%3 %4:%5:%6")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'))
                             .arg(second, 2, 10, QLatin1Char('0'));
    std::lock_guard lock(m_mutex);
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
    }
    requestRepaint();
}

void DisplaySurface::requestRepaint()
{
    // Queued to this widget's thread; dropped if the widget is gone by then.
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void DisplaySurface::paintEvent(QPaintEvent*)
{
    State state;
    {
        std::lock_guard lock(m_mutex);
        state = m_state;  // the picture is shared, not copied
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (state.picture.isNull())
        return;
    const QRect source = state.picture.rect().adjusted(state.margins[0], state.margins[1], -state.margins[2],
                                                       -state.margins[3]);
    if (source.isValid())
        painter.drawImage(rect(), state.picture, source);
    drawLayout(painter, state, rect());
    if (state.osdMode == kOsdTime && !state.time.isEmpty()) {
        // Bottom right on a dark plate: the recorder burns its own labels
        // into the top left and bottom left of each camera picture.
        const QRect text = painter.fontMetrics().boundingRect(state.time).adjusted(-4, -2, 4, 2);
        const QRect plate(rect().right() - text.width() - 4, rect().bottom() - text.height() - 4, text.width(),
                          text.height());
        painter.fillRect(plate, QColor(0, 0, 0, 170));
        painter.setPen(kTextColour);
        painter.drawText(plate, Qt::AlignCenter, state.time);
    }
}

void DisplaySurface::drawLayout(QPainter& painter, const State& state, const QRect& area) const
{
    painter.setPen(kLineColour);
    auto titleAt = [&](int channel, const QRect& tile) {
        if (channel >= 0 && channel < kMaxChannels && !state.titles[channel].isEmpty()) {
            painter.setPen(kTextColour);
            painter.drawText(tile.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop, state.titles[channel]);
            painter.setPen(kLineColour);
        }
    };
    if (state.pip) {
        // The recorder puts the inset at the bottom right, a third of each side.
        const int w = area.width() / 3;
        const int h = area.height() / 3;
        const QRect inset(area.right() - w - area.width() / 40, area.bottom() - h - area.height() / 30, w, h);
        titleAt(state.firstChannel, area);
        painter.drawRect(inset);
        titleAt(state.insetChannel, inset);
        return;
    }
    const int grid = gridFor(state.tiles);
    for (int i = 0; i < grid * grid; ++i) {
        const int x0 = area.left() + area.width() * (i % grid) / grid;
        const int x1 = area.left() + area.width() * (i % grid + 1) / grid;
        const int y0 = area.top() + area.height() * (i / grid) / grid;
        const int y1 = area.top() + area.height() * (i / grid + 1) / grid;
        titleAt(state.firstChannel + i, QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
    }
    for (int k = 1; k < grid; ++k) {
        const int x = area.left() + area.width() * k / grid;
        const int y = area.top() + area.height() * k / grid;
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

} // namespace displaylib
