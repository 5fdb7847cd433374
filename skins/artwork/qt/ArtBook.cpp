/*
 * Collects every generated picture in one place and records a copy of each for the review sheet.
 * All library and pack pictures pass through keep, which quantizes the image against the exact
 * colours and appends a sheet entry. The quantized bitmap then goes into the tavik or backup list,
 * or into the pack writer together with its id and rectangle. sheet() puts the composed previews
 * first and the sheet entries after them.
 */
#include "skins/artwork/qt/ArtBook.h"

#include "skins/artwork/qt/Quantizer.h"

namespace vordel::artwork {

namespace {
const char* const kStateNames[4] = {"normal", "hover", "pressed", "disabled"};
}

platform::Bitmap ArtBook::keep(const QString& group, const QString& label, const QImage& image,
                               const std::vector<std::uint32_t>& exact)
{
    // The sheet entry is made from the quantized bitmap, not the source image, so the sheet shows
    // the colours that are actually stored.
    platform::Bitmap bitmap = quantize(image, exact);
    m_sheet.push_back({group, label, toQImage(bitmap)});
    return bitmap;
}

void ArtBook::addTavik(std::uint16_t id, const QImage& image, const std::vector<std::uint32_t>& exact)
{
    m_tavik.push_back({id, keep(QStringLiteral("SkinManagerTAVIK"), QString::number(id), image, exact)});
}

void ArtBook::addBackup(std::uint16_t id, const QImage& image, const std::vector<std::uint32_t>& exact)
{
    m_backup.push_back({id, keep(QStringLiteral("SkinPackBackup"), QString::number(id), image, exact)});
}

std::vector<ArtBook::SheetItem> ArtBook::sheet() const
{
    std::vector<SheetItem> all = m_previews;
    all.insert(all.end(), m_sheet.begin(), m_sheet.end());
    return all;
}

bool ArtBook::packRect(std::uint32_t id, const platform::Rect& rect)
{
    // The writer's acceptance is returned unchanged. A rectangle-only entry adds nothing to the
    // sheet.
    return m_pack.addRect(id, rect);
}

bool ArtBook::packBitmap(std::uint32_t id, const platform::Rect& rect, const QImage& image,
                         const std::vector<std::uint32_t>& exact)
{
    return m_pack.addBitmap(id, rect, keep(QStringLiteral("ResQM.dll (viewer pack)"), QString::number(id), image, exact));
}

bool ArtBook::packButton(std::uint32_t id, const platform::Rect& rect, const std::array<QImage, 4>& states,
                         const std::vector<std::uint32_t>& exact)
{
    std::array<platform::Bitmap, 4> pictures;
    // Each state gets its own sheet label, such as "305 hover". All four are quantized against the
    // same exact list before the writer receives them as one button.
    for (std::size_t i = 0; i < 4; ++i) {
        pictures[i] = keep(QStringLiteral("ResQM.dll (viewer pack)"),
                           QStringLiteral("%1 %2").arg(id).arg(QLatin1String(kStateNames[i])), states[i], exact);
    }
    return m_pack.addButton(id, rect, pictures);
}

} // namespace vordel::artwork
