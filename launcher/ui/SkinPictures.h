#pragma once

#include "platform/Geometry.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>

namespace vordel::launcher {

class LauncherSkin;

// A skinned window's background: the picture and the shape cut from its key colour.
struct SkinBackground {
    QPixmap picture;
    QRegion shape;
};

// The four pictures of a bitmap button, in the skin's order; a missing one is null.
struct SkinButtonPictures {
    QPixmap normal;
    QPixmap over;
    QPixmap pressed;
    QPixmap fourth;
};

// Skin bitmap `number` of the launcher's skin library with its shape; both
// empty when the skin has no bitmap for it.
SkinBackground skinBackground(std::uint16_t number);
SkinButtonPictures skinButtonPictures(std::uint16_t number);
// Skin icon `number` (shared by the library), or a null pixmap.
QPixmap skinIcon(std::uint16_t number);

QRect toQRect(const platform::Rect& rect);
// A colour 0x00BBGGRR.
QColor fromColorRef(std::uint32_t colour);
// The skin rectangle `number` as a QRect; an empty one when the skin does not list it.
QRect skinRect(const LauncherSkin& skin, std::uint16_t number);

} // namespace vordel::launcher
