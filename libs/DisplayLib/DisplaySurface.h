#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <mutex>

namespace displaylib {

// The video surface: the last picture scaled into the widget, the division
// or picture-in-picture layout lines, camera titles per tile and the time.
// Setters may be called from any thread: they copy under the mutex and ask
// the GUI thread to repaint; painting happens only on the GUI thread.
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
    // Pixels cut from the picture's left, top, right and bottom edges before scaling.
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

private:
    struct State {
        QImage picture;
        bool pip = false;
        int tiles = 1;
        int firstChannel = 0;
        int insetChannel = 0;
        int margins[4] = {0, 0, 0, 0};
        QString time;
        int osdMode = 0;
        std::array<QString, kMaxChannels> titles;
    };

    void requestRepaint();
    void drawLayout(class QPainter& painter, const State& state, const QRect& area) const;

    mutable std::mutex m_mutex;
    State m_state;  // guarded by m_mutex
};

} // namespace displaylib
