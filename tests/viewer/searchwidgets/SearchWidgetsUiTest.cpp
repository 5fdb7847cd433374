/*
 * Drives the calendar and slider widgets with synthetic mouse and key events, then checks their
 * state, notifications, signals and rendered pixels. CalendarFixture records each notification
 * message that the calendar sends to its notify target. SliderFixture builds the channel and thumb
 * from solid, distinct colours, so a rendered pixel shows which image drew it. Calendar
 * notifications arrive during the click itself. Slider signals are posted instead, so the slider
 * tests call QCoreApplication::processEvents before reading their spies.
 */
#include "common/Messages.h"
#include "viewer/searchwidgets/CBitmapSlider.h"
#include "viewer/searchwidgets/CStaticCalendar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <vector>

using viewer::CBitmapSlider;
using viewer::CStaticCalendar;

namespace {

// Builds a left-button event at a widget-local point, mapping its global position from that point,
// and delivers it synchronously. `held` is the button state after the event, which is why release
// passes NoButton.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void press(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void move(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
void release(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

// A press of a single key with no modifiers, delivered synchronously to the widget.
void sendKey(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Integer halving of the edges. For example, the next button {148, 0, 175, 27} gives the point
// (161, 13).
QPoint centreOf(const platform::Rect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Number of pixels of exactly the given colour inside r.
int countColour(const QImage& image, const platform::Rect& r, QRgb colour)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Alpha is forced to opaque on both sides, so only the RGB value decides a match. The
            // right and bottom edges of r are excluded.
            count += (image.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u) ? 1 : 0;
        }
    }
    return count;
}

// Number of clearly blue pixels inside r.
int countBlue(const QImage& image, const platform::Rect& r)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QRgb c = image.pixel(x, y);
            // The thresholds accept antialiased blue text: strong blue, little red and not too
            // much green. This keeps white and cyan-like pixels out of the count.
            count += qBlue(c) >= 200 && qRed(c) < 128 && qGreen(c) < 200 ? 1 : 0;
        }
    }
    return count;
}

// A solid picture of one colour.
QImage solid(int w, int h, QRgb colour)
{
    // Format_RGB32 makes every pixel opaque, so exact comparisons against these colours hold.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kSelected = 0xff80ffef;  // (128, 255, 239)
// Every colour differs from the others, so a pixel in a rendered image tells whether the channel,
// the left channel or a thumb drew it.
constexpr QRgb kChannel = 0xff202020;
constexpr QRgb kChannelLeft = 0xff00c000;
// The thumb's background colour. Rendering treats it as transparent, as the painting test shows.
constexpr QRgb kKey = 0xffff00ff;
constexpr QRgb kThumb = 0xff0000ff;
constexpr QRgb kActiveThumb = 0xffff0000;

} // namespace

class SearchWidgetsUiTest : public QObject {
    Q_OBJECT

private:
    // Calendar at the dialog's size, recording each notification it sends.
    struct CalendarFixture {
        CStaticCalendar calendar;
        // Messages are kept in the order the calendar sent them.
        std::vector<std::uint32_t> messages;
        CalendarFixture()
        {
            // Creates the calendar at kWidth x kHeight, which the first calendar test checks as
            // 175 x 195.
            calendar.create(0, 0, CStaticCalendar::kWidth, CStaticCalendar::kHeight);
            // The callback captures this, so the fixture must stay where it was built. The tests
            // only use it as a local.
            calendar.setNotifyTarget([this](std::uint32_t message) { messages.push_back(message); });
        }
        // Day d sits in cell (weekday of the 1st + d - 1). In February 2008, day 10 is cell 5 + 9
        // = 14, which is row 2, column 0.
        platform::Rect cellOfDay(int day) const
        {
            const int first = viewer::calendar::weekdayOfFirst(calendar.year(), calendar.month());
            return viewer::calendar::cellRect(calendar.layout(), first + day - 1);
        }
    };

    // Slider of the test geometry: channel 200 x 12, thumb 10 wide, range 0-100.
    struct SliderFixture {
        // The constructor argument comes back as the first argument of every sliderMoving and
        // sliderMoved signal.
        CBitmapSlider slider{245};
        SliderFixture(bool withLeft = true)
        {
            // Without a left channel, an empty image is passed, and painting then uses the plain
            // channel on both sides of the thumb.
            slider.setChannel(solid(200, 12, kChannel), withLeft ? solid(200, 12, kChannelLeft) : QImage());
            QImage thumb = solid(10, 12, kKey);
            // Only pixels (4, 6) and (5, 6) of the thumb are solid blue, and only (5, 6) of the
            // active thumb is solid red. All other thumb pixels are key-coloured.
            thumb.setPixel(5, 6, kThumb);
            thumb.setPixel(4, 6, kThumb);
            QImage active = solid(10, 12, kKey);
            active.setPixel(5, 6, kActiveThumb);
            slider.setThumb(thumb, active);
            slider.setRange(0, 100);
        }
    };

private slots:
    void calendarRegionsFollowTheSize()
    {
        CalendarFixture f;
        QCOMPARE(f.calendar.size(), QSize(175, 195));
        QCOMPARE(f.calendar.layout().previous, (platform::Rect{0, 0, 27, 27}));
        QCOMPARE(f.calendar.layout().next, (platform::Rect{148, 0, 175, 27}));
        QCOMPARE(f.calendar.layout().grid, (platform::Rect{0, 54, 175, 195}));
    }

    void nextMonthInDecemberWrapsTheYear()
    {
        CalendarFixture f;
        QSignalSpy spy(&f.calendar, &CStaticCalendar::monthChanged);
        f.calendar.setYearMonth(2008, 12);
        f.calendar.setMark(5, true);
        f.calendar.setMark(31, true);
        // The press on the next button advances December 2008 to January 2009. It records exactly
        // one UM_CALENDAR_MONTH and emits monthChanged once.
        press(&f.calendar, centreOf(f.calendar.layout().next));
        // Sent synchronously: already delivered when the click returns.
        QCOMPARE(f.messages, (std::vector<std::uint32_t>{vordel::msg::UM_CALENDAR_MONTH}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.calendar.year(), 2009);
        QCOMPARE(f.calendar.month(), 1);
        // Marks do not carry over into the new month.
        for (int day = 1; day <= 31; ++day) {
            QVERIFY(!f.calendar.isMarked(day));
        }
    }

    void previousMonthInJanuaryWrapsTheYear()
    {
        CalendarFixture f;
        f.calendar.setYearMonth(2009, 1);
        f.calendar.setMark(3, true);
        // Point (0, 0) is the top-left pixel of the previous button.
        press(&f.calendar, QPoint(0, 0));
        QCOMPARE(f.messages, (std::vector<std::uint32_t>{vordel::msg::UM_CALENDAR_MONTH}));
        QCOMPARE(f.calendar.year(), 2008);
        QCOMPARE(f.calendar.month(), 12);
        QVERIFY(!f.calendar.isMarked(3));
    }

    void onlyMarkedDaysCanBePicked()
    {
        CalendarFixture f;
        QSignalSpy days(&f.calendar, &CStaticCalendar::daySelected);
        f.calendar.setYearMonth(2008, 2);  // starts on a Friday
        f.calendar.setMark(10, true);
        const viewer::calendar::Layout& l = f.calendar.layout();
        // Each of these points must do nothing.
        const std::vector<QPoint> nothing = {
            centreOf(f.cellOfDay(11)),                      // unmarked day
            centreOf(viewer::calendar::cellRect(l, 0)),     // empty cell before the 1st
            centreOf(viewer::calendar::cellRect(l, 41)),    // empty cell after the 29th
            centreOf(l.title), QPoint(30, 40),              // title, weekday row
            QPoint(10, 193),                                // below the last whole row
        };
        for (const QPoint& p : nothing) {
            press(&f.calendar, p);
        }
        // None of them notified anyone, picked a day or changed the month.
        QVERIFY(f.messages.empty());
        QCOMPARE(days.count(), 0);
        QCOMPARE(f.calendar.selectedDay(), 0);
        QCOMPARE(f.calendar.month(), 2);

        // Only a marked day notifies UM_CALENDAR_DAY and emits daySelected, which sets the
        // selected month and day.
        press(&f.calendar, centreOf(f.cellOfDay(10)));
        QCOMPARE(f.messages, (std::vector<std::uint32_t>{vordel::msg::UM_CALENDAR_DAY}));
        QCOMPARE(days.count(), 1);
        QCOMPARE(f.calendar.selectedMonth(), 2);
        QCOMPARE(f.calendar.selectedDay(), 10);
    }

    void paintingShowsMarksAndSelection()
    {
        CalendarFixture f;
        f.calendar.setYearMonth(2008, 2);
        f.calendar.setMark(10, true);
        f.calendar.setMark(12, true);
        press(&f.calendar, centreOf(f.cellOfDay(10)));
        QImage image = f.calendar.render();
        // Pixel (12, 193) lies below the sixth row, which ends at 54 + 6 * 23 = 192, so it shows
        // the bare black background.
        QCOMPARE(image.pixel(12, 193) | 0xff000000u, 0xff000000u);  // black background below the grid
        // The picked day is drawn in the selected colour instead of yellow. The other marked day
        // is yellow, and the unmarked day is white.
        QVERIFY(countColour(image, f.cellOfDay(10), kSelected) > 0);
        QCOMPARE(countColour(image, f.cellOfDay(10), kYellow), 0);
        QVERIFY(countColour(image, f.cellOfDay(12), kYellow) > 0);
        QVERIFY(countColour(image, f.cellOfDay(11), kWhite) > 0);
        QCOMPARE(countColour(image, f.cellOfDay(11), kYellow), 0);
        QVERIFY(countColour(image, f.calendar.layout().next, kWhite) > 0);      // ">>"
        const int square = 27;
        // The row between the title and the grid holds the weekday names. SUN is drawn in red and
        // SAT in blue.
        QVERIFY(countColour(image, platform::Rect{0, square, 25, 2 * square}, 0xffff0000) > 0);     // "SUN"
        QVERIFY(countBlue(image, platform::Rect{150, square, 175, 2 * square}) > 0);                 // "SAT"

        // The selection is kept per month number: a year later day 10 is shown selected.
        f.calendar.setYearMonth(2009, 2);
        // The selection is matched against the month number only, so February of another year
        // still shows day 10 selected.
        image = f.calendar.render();
        QVERIFY(countColour(image, f.cellOfDay(10), kSelected) > 0);
        f.calendar.setYearMonth(2009, 3);
        image = f.calendar.render();
        // March does not match the selected month, so no cell shows the selection colour.
        QCOMPARE(countColour(image, f.cellOfDay(10), kSelected), 0);
    }

    // Each weekday name stands inside its own column with a gap on both sides,
    // so that "SUN", "MON", ... never run together.
    void weekdayNamesStandApart()
    {
        CalendarFixture f;
        const QImage image = f.calendar.render();
        const viewer::calendar::Layout& l = f.calendar.layout();
        for (int column = 0; column < viewer::calendar::kColumns; ++column) {
            int left = image.width();
            int right = -1;
            // Scans the rows between the title bottom (27) and the grid top (54). Any non-black
            // pixel counts as ink and is given to column x / cellWidth.
            for (int y = l.title.bottom; y < l.grid.top; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const bool ink = (image.pixel(x, y) & 0xFFFFFFu) != 0;
                    if (ink && x / l.cellWidth == column) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            const int cellLeft = column * l.cellWidth;
            QVERIFY2(right >= 0, qPrintable(QStringLiteral("no name in column %1").arg(column)));
            // The ink must keep 2 pixels clear on each side. Column 0 spans 0 to 24, so its ink
            // must lie within 2 to 22.
            QVERIFY2(left >= cellLeft + 2 && right < cellLeft + l.cellWidth - 2,
                     qPrintable(QStringLiteral("column %1: name from %2 to %3, cell %4 to %5")
                                    .arg(column)
                                    .arg(left)
                                    .arg(right)
                                    .arg(cellLeft)
                                    .arg(cellLeft + l.cellWidth - 1)));
        }
    }

    void titleOrderFollowsTheLocale()
    {
        CalendarFixture f;
        f.calendar.setYearMonth(2008, 2);
        // The default locale is saved so that later tests see it again. The title pads its parts
        // with two spaces and orders month and year by locale.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(f.calendar.titleText(), QStringLiteral("  2  /  2008  "));
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(f.calendar.titleText(), QStringLiteral("  2008  /  2  "));
        QLocale::setDefault(saved);
    }

    void sliderStartsAtMinimumAndTakesTheChannelSize()
    {
        // Before any range or channel is set, the slider starts at position 0 with page 20 and
        // maximum 100.
        CBitmapSlider slider(245);
        QCOMPARE(slider.pos(), 0);
        QCOMPARE(slider.page(), 20);
        QCOMPARE(slider.maximum(), 100);
        slider.move(30, 40);
        // The channel image sets the widget's size while keeping its top-left corner.
        slider.setChannel(solid(200, 12, kChannel));
        QCOMPARE(slider.size(), QSize(200, 12));
        QCOMPARE(slider.pos(), 0);
        QCOMPARE(slider.geometry().topLeft(), QPoint(30, 40));
        slider.setRange(0, 100);
        // setPos clamps into the range: 140 gives 100, and -3 gives 0.
        slider.setPos(140);
        QCOMPARE(slider.pos(), 100);
        slider.setPos(-3);
        QCOMPARE(slider.pos(), 0);
    }

    void pressFarFromTheThumbJumps()
    {
        SliderFixture f;
        QSignalSpy moving(&f.slider, &CBitmapSlider::sliderMoving);
        QSignalSpy moved(&f.slider, &CBitmapSlider::sliderMoved);
        // At position 0 the thumb centre is at 5, so a press at 105 lands off the thumb. The thumb
        // jumps to pixelToPos(105) = 52, and dragging begins.
        press(&f.slider, QPoint(105, 6));
        QCOMPARE(f.slider.pos(), 52);
        QVERIFY(f.slider.isDragging());
        QCOMPARE(moving.count(), 0);  // posted, not sent
        QCoreApplication::processEvents();
        QCOMPARE(moving.count(), 1);
        // The first argument is the constructor's 245, and the second is the new position.
        QCOMPARE(moving.at(0).at(0).toInt(), 245);
        QCOMPARE(moving.at(0).at(1).toInt(), 52);

        // Release ends the drag and posts one sliderMoved with the final position. It posts no
        // further sliderMoving.
        release(&f.slider, QPoint(105, 6));
        QVERIFY(!f.slider.isDragging());
        QCoreApplication::processEvents();
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(1).toInt(), 52);
        QCOMPARE(moving.count(), 1);
    }

    void dragKeepsTheGrabOffsetAndStaysOnTheTrack()
    {
        SliderFixture f;
        QSignalSpy moving(&f.slider, &CBitmapSlider::sliderMoving);
        f.slider.setPos(50);  // centre at trunc(190 * 0.5) + 5 = 100
        press(&f.slider, QPoint(103, 6));  // on the thumb: grab offset 3, nothing moves
        QCOMPARE(f.slider.pos(), 50);
        move(&f.slider, QPoint(122, 6));  // centre 119: trunc(114 / 190 * 100) = 60
        QCOMPARE(f.slider.pos(), 60);
        move(&f.slider, QPoint(500, 6));  // clamped to 195
        QCOMPARE(f.slider.pos(), 100);
        move(&f.slider, QPoint(400, 6));  // still 195: no change, nothing posted
        move(&f.slider, QPoint(-50, 6));  // clamped to 5
        QCOMPARE(f.slider.pos(), 0);
        QCoreApplication::processEvents();
        // Only real changes are posted, so the repeated clamp to 195 adds nothing and the queue
        // holds 60, 100 and 0.
        QList<int> posted;
        for (const QList<QVariant>& args : moving) {
            posted.append(args.at(1).toInt());
        }
        QCOMPARE(posted, (QList<int>{60, 100, 0}));
    }

    // A move with no press before it is ignored, because no drag is in progress.
    void moveWithoutPressDoesNothing()
    {
        SliderFixture f;
        QSignalSpy moving(&f.slider, &CBitmapSlider::sliderMoving);
        move(&f.slider, QPoint(150, 6));
        QCoreApplication::processEvents();
        QCOMPARE(f.slider.pos(), 0);
        QCOMPARE(moving.count(), 0);
    }

    void keysStepThroughSetPos_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // With a page of 10: End and Home jump to max and min, PageUp and PageDown step by the
        // page, Up and Right add 1, and Left and Down subtract 1. Every result is clamped to the
        // range.
        QTest::newRow("End") << 40 << int(Qt::Key_End) << 100;
        QTest::newRow("Home") << 40 << int(Qt::Key_Home) << 0;
        QTest::newRow("PageUp") << 40 << int(Qt::Key_PageUp) << 50;
        QTest::newRow("PageDown") << 40 << int(Qt::Key_PageDown) << 30;
        QTest::newRow("PageDown clamped") << 4 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("PageUp clamped") << 95 << int(Qt::Key_PageUp) << 100;
        QTest::newRow("Up") << 40 << int(Qt::Key_Up) << 41;
        QTest::newRow("Right at max") << 100 << int(Qt::Key_Right) << 100;
        QTest::newRow("Left") << 40 << int(Qt::Key_Left) << 39;
        QTest::newRow("Down at min") << 0 << int(Qt::Key_Down) << 0;
    }

    void keysStepThroughSetPos()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        SliderFixture f;
        f.slider.setPage(10);
        f.slider.setPos(start);
        // The spies are attached after setPos, so the setup does not count. Each key gives exactly
        // one sliderMoved, even when the position cannot change, as in the rows at max and min.
        QSignalSpy moved(&f.slider, &CBitmapSlider::sliderMoved);
        QSignalSpy moving(&f.slider, &CBitmapSlider::sliderMoving);
        sendKey(&f.slider, key);
        QCOMPARE(f.slider.pos(), expected);
        QCoreApplication::processEvents();
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 245);
        QCOMPARE(moved.at(0).at(1).toInt(), expected);
        QCOMPARE(moving.count(), 0);
    }

    void disabledSliderIgnoresInputAndHidesTheLeftChannel()
    {
        SliderFixture f;
        f.slider.setPos(50);
        // While disabled, keys and clicks leave the position at 50 and send no signals.
        f.slider.setEnabled(false);
        QSignalSpy moved(&f.slider, &CBitmapSlider::sliderMoved);
        QSignalSpy moving(&f.slider, &CBitmapSlider::sliderMoving);
        sendKey(&f.slider, Qt::Key_End);
        press(&f.slider, QPoint(20, 6));
        release(&f.slider, QPoint(20, 6));
        QCoreApplication::processEvents();
        QCOMPARE(f.slider.pos(), 50);
        QCOMPARE(moved.count() + moving.count(), 0);
        const QImage image = f.slider.render();
        // A disabled slider paints the plain channel where the left channel would otherwise show.
        QCOMPARE(image.pixel(20, 6), kChannel);
    }

    void paintingDrawsChannelsAndKeyedThumb()
    {
        SliderFixture f;
        f.slider.setPos(50);  // thumb centre 100, drawn from x = 95
        QImage image = f.slider.render();
        QCOMPARE(image.pixel(20, 6), kChannelLeft);
        QCOMPARE(image.pixel(94, 6), kChannelLeft);
        // The thumb's key-coloured pixels let the left channel show through.
        QCOMPARE(image.pixel(95, 0), kChannelLeft);  // thumb's key colour is transparent
        QCOMPARE(image.pixel(99, 0), kChannelLeft);
        // The left channel ends just before the thumb centre, and the plain channel starts at x =
        // 100.
        QCOMPARE(image.pixel(100, 1), kChannel);     // channel from the thumb centre on
        QCOMPARE(image.pixel(150, 6), kChannel);
        QCOMPARE(image.pixel(99, 6), kThumb);
        QCOMPARE(image.pixel(100, 6), kThumb);

        // The press lands on the thumb, so it does not jump. While dragging, the active thumb is
        // drawn, and its pixel (5, 6) lands at 95 + 5 = 100.
        press(&f.slider, QPoint(100, 6));  // on the thumb: dragging, same place
        image = f.slider.render();
        QCOMPARE(image.pixel(100, 6), kActiveThumb);

        SliderFixture plain(false);
        plain.slider.setPos(50);
        QCOMPARE(plain.slider.render().pixel(20, 6), kChannel);
    }
};

// Generates main, which runs each private slot as a test case.
QTEST_MAIN(SearchWidgetsUiTest)
#include "SearchWidgetsUiTest.moc"
