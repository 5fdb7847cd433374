#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace viewer {

// The version line the view draws once into its background.
class VersionText {
public:
    using FileVersion = std::array<std::uint16_t, 4>;

    // The control library's file version (the project version compiled in).
    static std::optional<FileVersion> libraryVersion();
    // "Ver %d. %d. %d. %d", or "Ver Unknown " without a version.
    static QString format(const std::optional<FileVersion>& version);
    // Draws `text` into `target` (24-bit) vertically centred in `rect`: black
    // offset by one pixel up, down, right and left, then white on top.
    static void drawOutlined(platform::Bitmap& target, const platform::Rect& rect, const QString& text,
                             const QFont& font);
};

} // namespace viewer
