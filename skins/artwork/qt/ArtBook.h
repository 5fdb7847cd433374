#pragma once

#include "libs/BitmapPackLib/SkinPackWriter.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vordel::artwork {

// Everything the generator produces: the pictures of the two skin libraries
// that hold bitmaps, the viewer pack, and the review sheet.
class ArtBook {
public:
    struct Picture {
        std::uint16_t id;
        platform::Bitmap bitmap;
    };
    struct SheetItem {
        QString group;
        QString label;
        QImage image;
    };

    // Library pictures, quantized to 8-bit palette images.
    void addTavik(std::uint16_t id, const QImage& image, const std::vector<std::uint32_t>& exact = {});
    void addBackup(std::uint16_t id, const QImage& image, const std::vector<std::uint32_t>& exact = {});

    // Viewer pack entries; false when the pack refuses one (duplicate, bad picture).
    bool packRect(std::uint32_t id, const platform::Rect& rect);
    bool packBitmap(std::uint32_t id, const platform::Rect& rect, const QImage& image,
                    const std::vector<std::uint32_t>& exact = {});
    bool packButton(std::uint32_t id, const platform::Rect& rect, const std::array<QImage, 4>& states,
                    const std::vector<std::uint32_t>& exact = {});

    const std::vector<Picture>& tavik() const { return m_tavik; }
    const std::vector<Picture>& backup() const { return m_backup; }
    skinpack::SkinPackWriter& pack() { return m_pack; }
    // A composed view of a window as its client shows it (review only).
    void addPreview(const QString& label, const QImage& image) { m_previews.push_back({QStringLiteral("Composed previews (normal state)"), label, image}); }

    // Previews first, then every picture with its number.
    std::vector<SheetItem> sheet() const;

private:
    platform::Bitmap keep(const QString& group, const QString& label, const QImage& image,
                          const std::vector<std::uint32_t>& exact);

    std::vector<Picture> m_tavik;
    std::vector<Picture> m_backup;
    skinpack::SkinPackWriter m_pack;
    std::vector<SheetItem> m_sheet;
    std::vector<SheetItem> m_previews;
};

// Converts between the two rectangle types.
inline QRect toQRect(const platform::Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// The drawing of each picture set.
void drawLauncherArt(ArtBook& book);
void drawBackupArt(ArtBook& book);
// False when the viewer pack could not be assembled.
bool drawViewerPack(ArtBook& book);

} // namespace vordel::artwork
