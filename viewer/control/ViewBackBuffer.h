#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace viewer {

// The view's back buffer: a 24-bit copy of the skin background that the
// buttons paint into, mirrored into a screen image in which pure blue
// (0, 0, 255) is transparent. Only changed rectangles are converted.
class ViewBackBuffer {
public:
    // A buffer of the background's size with the background copied in.
    void reset(const platform::Bitmap* background, int width, int height);

    platform::Bitmap& bitmap() { return m_bitmap; }
    const platform::Bitmap& bitmap() const { return m_bitmap; }
    // Converts `rect` of the bitmap into the screen image; returns the part inside the buffer.
    QRect sync(const platform::Rect& rect);
    // The whole bitmap into the screen image.
    void syncAll();
    // Draws the screen image's `area` at the same place.
    void paint(QPainter& painter, const QRect& area) const;

    const QImage& screenImage() const { return m_screen; }

private:
    platform::Bitmap m_bitmap;
    QImage m_screen;  // ARGB32 premultiplied; blue pixels fully transparent
};

} // namespace viewer
