#pragma once

#include "libs/DisplayLib/PictureScaler.h"

#include <QImage>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace displaylib {

// The video surface: the last picture scaled into the widget, the division
// or picture-in-picture layout lines, camera titles per tile and the time.
// Setters may be called from any thread: they copy under the mutex and ask
// the GUI thread to repaint; painting happens only on the GUI thread. The
// copy setPicture() makes is already cut by the margins, scaled to the size
// the surface last painted at and in the painter's native 32-bit format, so a
// paint is a plain blit; texts are laid out once per change.
class DisplaySurface final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChannels = 16;
    static constexpr int kOsdTime = 3;

    explicit DisplaySurface(QWidget* parent);

    // 24-bit pixels (blue, green, red), rows top-down, width x 3 bytes each.
    bool setPicture(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);
    // Division: pictures on screen (1, 4, 9, 16) and the first camera (0-based).
    void setDivision(std::uint32_t tiles, std::uint32_t firstChannel);
    // Picture in picture: the main camera and the inset camera (0-based).
    void setDivisionPip(std::uint32_t mainChannel, std::uint32_t insetChannel);
    // Pixels cut from the left, top, right and bottom edges of the pictures that
    // follow, before scaling (the viewer sets them before every picture).
    void setMargin(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);
    void setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                 std::uint32_t minute, std::uint32_t second);
    // On-screen display: kOsdTime draws the time, anything else nothing.
    void setOsdMode(std::uint32_t mode);
    // `title`: 28 bytes in the multibyte code page, not always terminated.
    void setCameraTitle(std::uint32_t channel, const std::uint8_t* title);
    // Shows black until the next picture.
    void clearPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct State {
        bool hasPicture = false;
        QImage picture;       // Format_RGB32
        QRect pictureSource;  // the part of `picture` to show; invalid when the margins leave nothing
        bool pip = false;
        int tiles = 1;
        int firstChannel = 0;
        int insetChannel = 0;
        int margins[4] = {0, 0, 0, 0};
        QString time;
        int osdMode = 0;
        std::array<QString, kMaxChannels> titles;
    };

    // A text laid out for the widget's font; rebuilt only when the text changes.
    struct LaidOutText {
        QString text;
        bool singleLine = true;  // else drawn by plain text alignment each time
        QStaticText layout;
        qreal advance = 0;  // where text alignment ends the text
        qreal height = 0;   // one line
        QRect inkBounds;    // relative to the baseline origin
    };

    // Fills m_back from a 24-bit picture; returns the part of it to show.
    QRect fillBackPicture(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels);
    void requestRepaint();
    void drawLayout(class QPainter& painter, const State& state, const QRect& area);
    void drawTitle(QPainter& painter, const State& state, int channel, const QRect& tile);
    void drawTime(QPainter& painter, const QString& time);
    const LaidOutText& laidOut(LaidOutText& cache, const QString& text) const;

    mutable std::mutex m_mutex;
    State m_state;  // guarded by m_mutex
    std::array<std::uint32_t, 6> m_timeFields{};  // guarded by m_mutex: what m_state.time shows
    QSize m_paintedSize;  // guarded by m_mutex: device pixels of the last paint
    std::mutex m_fillMutex;  // one setPicture() at a time
    QImage m_back;           // guarded by m_fillMutex: the next picture, swapped in when full
    PictureScaler m_scaler;  // guarded by m_fillMutex
    std::atomic<bool> m_repaintPending{false};  // a repaint request is queued to the GUI thread
    std::array<LaidOutText, kMaxChannels> m_titleLayouts;  // GUI thread only
    LaidOutText m_timeLayout;                              // GUI thread only
};

} // namespace displaylib
