/*
 * Loads the skin library's bitmaps and icons as QPixmaps, and converts skin rectangles and colours
 * into Qt's types. Each bitmap is owned by a unique_ptr whose deleter calls DeleteBitmap, so it is
 * freed once its pixmap has been made. Icons are shared and never freed. A background's window
 * shape is the union of the runs that windowShapeRuns finds in its bitmap.
 */
#include "launcher/ui/SkinPictures.h"

#include "launcher/core/LauncherSkin.h"
#include "launcher/core/WindowShape.h"
#include "skins/SkinApi.h"
#include "viewer/searchwidgets/BitmapImage.h"

#include <memory>

namespace vordel::launcher {
namespace {

struct BitmapDeleter {
    void operator()(platform::Bitmap* bitmap) const { DeleteBitmap(bitmap); }
};
using OwnedBitmap = std::unique_ptr<platform::Bitmap, BitmapDeleter>;

QPixmap pixmapOf(const platform::Bitmap* bitmap)
{
    return bitmap ? QPixmap::fromImage(viewer::toQImage(*bitmap)) : QPixmap();
}

} // namespace

SkinBackground skinBackground(std::uint16_t number)
{
    const OwnedBitmap bitmap(SMAPI_GetResourceBitmapHandle(number));
    // A missing bitmap gives both an empty picture and an empty shape.
    if (!bitmap)
        return {};
    QRegion shape;
    const std::vector<platform::Rect> runs = windowShapeRuns(*bitmap);
    std::vector<QRect> rects;
    rects.reserve(runs.size());
    for (const platform::Rect& run : runs)
        rects.push_back(toQRect(run));
    shape.setRects(rects.data(), static_cast<int>(rects.size()));
    return {pixmapOf(bitmap.get()), shape};
}

SkinButtonPictures skinButtonPictures(std::uint16_t number)
{
    HBITMAP normal = nullptr;
    HBITMAP over = nullptr;
    HBITMAP pressed = nullptr;
    HBITMAP fourth = nullptr;
    SMAPI_GetResourceBitmapHandle(number, &normal, &over, &pressed, &fourth);
    // Owning all four frees each handle on return, after the pixmaps have been made; a null handle
    // calls no deleter.
    const OwnedBitmap owned[] = {OwnedBitmap(normal), OwnedBitmap(over), OwnedBitmap(pressed), OwnedBitmap(fourth)};
    return {pixmapOf(normal), pixmapOf(over), pixmapOf(pressed), pixmapOf(fourth)};
}

QPixmap skinIcon(std::uint16_t number)
{
    return pixmapOf(SMAPI_GetResourceIconHandle(number));  // shared: never freed here
}

QRect toQRect(const platform::Rect& rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

QColor fromColorRef(std::uint32_t colour)
{
    // Red is in the low byte. For example, 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QRect skinRect(const LauncherSkin& skin, std::uint16_t number)
{
    const std::optional<platform::Rect> rect = skin.rect(number);
    // A rectangle the skin does not list becomes a null QRect.
    return rect ? toQRect(*rect) : QRect();
}

} // namespace vordel::launcher
