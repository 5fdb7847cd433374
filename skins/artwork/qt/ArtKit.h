#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>

// Drawing kit shared by every picture of the three skins and the viewer pack:
// one dark theme, one button look in four states, one set of vector icons.
namespace vordel::artwork {

namespace theme {
QColor window();        // deepest background
QColor panel();         // raised panel
QColor panelEdge();     // panel border
QColor well();          // sunken field (edits, lists, video)
QColor accent();        // cyan-blue highlight
QColor warm();          // amber (attention)
QColor danger();        // red (close, record)
QColor ok();            // green (connect)
QColor text();
QColor dimText();
} // namespace theme

// Key colours that the clients make transparent.
inline constexpr QRgb kLauncherKey = 0xFFFF00FF;   // shaped launcher window (red 255, green 0, blue 255)
inline constexpr QRgb kThumbKey = 0xFFFF00FF;      // slider thumb: its top-left pixel is transparent

enum class State { Normal, Hover, Pressed, Disabled };
inline constexpr std::array<State, 4> kStates = {State::Normal, State::Hover, State::Pressed, State::Disabled};

enum class Shape { Rounded, Circle, Flat };

// Draws the content of a button: `ink` is the colour for its state.
using Content = std::function<void(QPainter&, const QRectF& area, const QColor& ink)>;

struct ButtonStyle {
    Shape shape = Shape::Rounded;
    QColor tint;        // invalid: plain grey-blue face; valid: coloured face (primary buttons)
    qreal radius = 4;
};

// A button picture of `base`'s size: `base` is the background the button sits
// on (its corners stay visible around a rounded or round face).
QImage drawButton(const QImage& base, State state, const Content& content, const ButtonStyle& style = {});

// The same button in its four states, normal, hover, pressed, disabled.
std::array<QImage, 4> drawButtonSet(const QImage& base, const Content& content, const ButtonStyle& style = {});

// Fonts (DejaVu Sans) by pixel size.
QFont font(qreal pixelSize, bool bold = true);

// Text centred in `area`, shrunk to fit its width.
void drawFittedText(QPainter& painter, const QRectF& area, const QString& text, const QColor& ink, qreal pixelSize,
                    bool bold = true, int align = Qt::AlignCenter);

// Backgrounds.
void fillPanel(QPainter& painter, const QRectF& area, qreal radius = 6);
void fillWell(QPainter& painter, const QRectF& area, qreal radius = 3);
void drawSectionTitle(QPainter& painter, const QRectF& area, const QString& title);
void fillWindowBackground(QPainter& painter, const QRectF& area);

// Icons, drawn centred in `area` with `ink`.
namespace icon {
void play(QPainter& p, const QRectF& a, const QColor& ink);
void playBackward(QPainter& p, const QRectF& a, const QColor& ink);
void pause(QPainter& p, const QRectF& a, const QColor& ink);
void stop(QPainter& p, const QRectF& a, const QColor& ink);
void fastForward(QPainter& p, const QRectF& a, const QColor& ink);
void fastBackward(QPainter& p, const QRectF& a, const QColor& ink);
void stepForward(QPainter& p, const QRectF& a, const QColor& ink);
void stepBackward(QPainter& p, const QRectF& a, const QColor& ink);
void slower(QPainter& p, const QRectF& a, const QColor& ink);
void faster(QPainter& p, const QRectF& a, const QColor& ink);
// Arrow pointing at `degrees` (0 = up, clockwise).
void arrow(QPainter& p, const QRectF& a, const QColor& ink, qreal degrees);
void chevron(QPainter& p, const QRectF& a, const QColor& ink, qreal degrees);
void zoom(QPainter& p, const QRectF& a, const QColor& ink, bool in);
void focus(QPainter& p, const QRectF& a, const QColor& ink, bool near);
void freeze(QPainter& p, const QRectF& a, const QColor& ink);
void sequence(QPainter& p, const QRectF& a, const QColor& ink);
void pip(QPainter& p, const QRectF& a, const QColor& ink);
void division(QPainter& p, const QRectF& a, const QColor& ink, int cells);
void talk(QPainter& p, const QRectF& a, const QColor& ink);
void search(QPainter& p, const QRectF& a, const QColor& ink);
void setup(QPainter& p, const QRectF& a, const QColor& ink);
void close(QPainter& p, const QRectF& a, const QColor& ink);
void keypad(QPainter& p, const QRectF& a, const QColor& ink);
void monitor(QPainter& p, const QRectF& a, const QColor& ink);
void bell(QPainter& p, const QRectF& a, const QColor& ink);
// A filled dot in a ring: recording.
void record(QPainter& p, const QRectF& a, const QColor& ink);
// An arrow leaving a frame: back to live.
void exit(QPainter& p, const QRectF& a, const QColor& ink);
// A circular arrow: a jump back (anticlockwise) or forward in time.
void jump(QPainter& p, const QRectF& a, const QColor& ink, bool forward);
void camera(QPainter& p, const QRectF& a, const QColor& ink);
void link(QPainter& p, const QRectF& a, const QColor& ink, bool connected);
void list(QPainter& p, const QRectF& a, const QColor& ink);
void calendar(QPainter& p, const QRectF& a, const QColor& ink);
void clock(QPainter& p, const QRectF& a, const QColor& ink);
void folder(QPainter& p, const QRectF& a, const QColor& ink);
void disk(QPainter& p, const QRectF& a, const QColor& ink);
void network(QPainter& p, const QRectF& a, const QColor& ink);
void film(QPainter& p, const QRectF& a, const QColor& ink);
void power(QPainter& p, const QRectF& a, const QColor& ink);
} // namespace icon

// Content makers.
Content textContent(const QString& text, qreal pixelSize);
Content iconContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, qreal inset = 0.22);
// Icon at the left, text to its right.
Content iconTextContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, const QString& text,
                        qreal pixelSize);
// Icon above, small text below.
Content iconOverTextContent(std::function<void(QPainter&, const QRectF&, const QColor&)> draw, const QString& text,
                            qreal pixelSize);

// The part of `image` under `rect`.
QImage crop(const QImage& image, const QRect& rect);

} // namespace vordel::artwork
