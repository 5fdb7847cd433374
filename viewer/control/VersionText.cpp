/*
 * Produces and draws the version line: the version comes from four compile-time macros, is
 * formatted as text, and is drawn with a one-pixel black outline straight into a 24-bit bitmap.
 */
#include "viewer/control/VersionText.h"

#include <QImage>
#include <QPainter>

namespace viewer {

std::optional<VersionText::FileVersion> VersionText::libraryVersion()
{
#if defined(VORDEL_VERSION_MAJOR) && defined(VORDEL_VERSION_MINOR) && defined(VORDEL_VERSION_PATCH) \
    && defined(VORDEL_VERSION_TWEAK)
    return FileVersion{VORDEL_VERSION_MAJOR, VORDEL_VERSION_MINOR, VORDEL_VERSION_PATCH, VORDEL_VERSION_TWEAK};
#else
    return std::nullopt;
#endif
}

QString VersionText::format(const std::optional<FileVersion>& version)
{
    if (!version)
        return QStringLiteral("Ver Unknown ");
    // Example: {2, 1, 0, 7} gives "Ver 2. 1. 0. 7".
    return QStringLiteral("Ver %1. %2. %3. %4")
        .arg((*version)[0])
        .arg((*version)[1])
        .arg((*version)[2])
        .arg((*version)[3]);
}

void VersionText::drawOutlined(platform::Bitmap& target, const platform::Rect& rect, const QString& text,
                               const QFont& font)
{
    // Only a Bgr24 bitmap that has pixels and a non-empty rect is drawn on; anything else is left
    // unchanged.
    if (target.format != platform::Bitmap::Format::Bgr24 || target.pixels.empty() || rect.isEmpty())
        return;
    // The painter works straight on the bitmap's bytes (blue, green, red).
    QImage image(target.pixels.data(), target.width, target.height, target.stride, QImage::Format_BGR888);
    QPainter painter(&image);
    painter.setFont(font);
    const QRect box(rect.left, rect.top, rect.width(), rect.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(Qt::black);
    // Four copies shifted one pixel each way form the black outline that the white text drawn last
    // sits on.
    for (const QPoint offset : {QPoint(0, -1), QPoint(0, 1), QPoint(1, 0), QPoint(-1, 0)})
        painter.drawText(box.translated(offset), flags, text);
    painter.setPen(Qt::white);
    painter.drawText(box, flags, text);
}

} // namespace viewer
