/*
 * Checks the DPMGAPI display against what its surface widget actually paints. Each test gets a
 * fresh display from init, created inside a 400x300 parent widget, and cleanup destroys it again;
 * the tests read the result back with grab() on the child surface widget. Pictures are passed as
 * packed 24-bit buffers in blue, green, red byte order. The helpers build flat, striped or
 * patterned pictures and count the pixels in an area that pass a predicate. The last test opens
 * extra displays with DPMGAPI_OpenDisplay and checks them against the one made by
 * DPMGAPI_CreateDisplay.
 */
#include "linkapi/DPMGAPI.h"
#include "platform/qt/QtWindow.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Size of the display surface. init places the display area at (10,20) with this size, so the
// pixel coordinates the tests read are surface coordinates.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A picture of `width` x `height` in one colour, with the first `stripe`
// columns in another (colours as red, green, blue).
std::vector<std::uint8_t> picture(int width, int height, QColor fill, int stripe = 0, QColor stripeColour = Qt::black)
{
    // Three bytes per pixel with no row padding; the size_t cast keeps width * height * 3 in
    // size_t arithmetic rather than int.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor c = x < stripe ? stripeColour : fill;
            std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            // Blue comes first, then green and red, the same layout QImage::Format_BGR888 reads in
            // scaledPictureLooksAsThePainterScalesIt.
            p[0] = static_cast<std::uint8_t>(c.blue());
            p[1] = static_cast<std::uint8_t>(c.green());
            p[2] = static_cast<std::uint8_t>(c.red());
        }
    }
    return bytes;
}

// Counts the pixels in `area` that pass `match`. The area is first clipped to the image, so a band
// that reaches past an edge reads only pixels that exist; QRect's bottom() and right() are
// inclusive, hence the <= bounds.
int countPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& match)
{
    int count = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool isWhite(QColor c)
{
    // A pixel counts as white when all three channels exceed 230, so nearly white text pixels
    // count as well as pure white ones.
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

// A picture of many colours: every pixel differs from its neighbours.
std::vector<std::uint8_t> patterned(int width, int height)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            // The channels depend on x and y in different ways (wrapping at 256), so a
            // neighbouring pixel almost always has different bytes and sampling the wrong source
            // pixel shows up in the comparison.
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 5 + x * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 11);
        }
    }
    return bytes;
}

void setTitle(std::uint32_t channel, const char* text)
{
    // The buffer is zeroed and at most 28 bytes are copied. A shorter text is followed by zeros, a
    // text of 28 or more characters fills every byte with no terminator, and "" leaves all zeros,
    // which the tests use to remove a title.
    std::uint8_t title[28] = {};
    std::copy_n(text, std::min<std::size_t>(std::strlen(text), sizeof title), title);
    DPMGAPI_SetCameraTitle(channel, title);
}

} // namespace

// Each slot runs between init and cleanup, so every test starts with a new display created over a
// new parent widget.
class DisplayLibTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 300);
        m_window = std::make_unique<platform::QtWindow>(m_parent.get());
        // platform::Rect holds left, top, right and bottom; the QCOMPARE below confirms that it
        // becomes a 320x240 surface at (10,20).
        const platform::Rect area{10, 20, 10 + kWidth, 20 + kHeight};
        QCOMPARE(DPMGAPI_CreateDisplay(m_window.get(), &area, 7), 1);
        m_parent->show();
        // Takes the first QWidget child of the parent as the display surface; the geometry check
        // that follows confirms it is the widget the display placed.
        m_surface = m_parent->findChild<QWidget*>();
        QVERIFY(m_surface);
        QCOMPARE(m_surface->geometry(), QRect(10, 20, kWidth, kHeight));
    }

    void cleanup()
    {
        // Destroying the display must also remove its surface from the parent. Only then are the
        // window and the parent released, in that order.
        QCOMPARE(DPMGAPI_DestroyDisplay(), 1);
        QVERIFY(m_parent->findChild<QWidget*>() == nullptr);
        m_window.reset();
        m_parent.reset();
    }

    void pictureFromTheDisplayWorkerIsShownScaled()
    {
        const auto red = picture(64, 48, QColor(255, 0, 0));
        // The picture arrives from another thread. QTRY_VERIFY keeps the event loop running until
        // the centre turns red, so the painted surface is read only after that point.
        std::thread worker([&] { DPMGAPI_DisplayVideoData(64, 48, red.data()); });
        worker.join();
        QTRY_VERIFY(m_surface->grab().toImage().pixelColor(kWidth / 2, kHeight / 2) == QColor(255, 0, 0));
        const QImage shown = m_surface->grab().toImage();
        // A 64x48 picture on a 320x240 surface is scaled by five; red in both corners shows that
        // it fills the surface.
        QCOMPARE(shown.pixelColor(1, 1), QColor(255, 0, 0));
        QCOMPARE(shown.pixelColor(kWidth - 2, kHeight - 2), QColor(255, 0, 0));
    }

    void marginsCutThePictureEdges()
    {
        const auto striped = picture(64, 48, QColor(255, 0, 0), 8, QColor(0, 255, 0));
        DPMGAPI_DisplayVideoData(64, 48, striped.data());
        // The 8 green columns scale to surface columns 0 to 39, so column 5 is green.
        QCOMPARE(m_surface->grab().toImage().pixelColor(5, kHeight / 2), QColor(0, 255, 0));
        // The margins are left, top, right, bottom, the same order the scaling test applies them.
        // The picture is sent again so the 8-column left cut applies, leaving column 5 red.
        DPMGAPI_SetMargin(8, 0, 0, 0);
        DPMGAPI_DisplayVideoData(64, 48, striped.data());
        QCOMPARE(m_surface->grab().toImage().pixelColor(5, kHeight / 2), QColor(255, 0, 0));
    }

    // The surface scales pictures itself, ahead of the paint; what it shows
    // must be what the painter makes of the 24-bit picture, pixel for pixel.
    void scaledPictureLooksAsThePainterScalesIt()
    {
        // Each case gives the source size, the margins (left, top, right, bottom) and the surface
        // size; the sizes include ones that do not divide evenly and one where the surface is the
        // same size as the picture.
        const struct {
            int width, height;
            std::uint32_t margins[4];
            QSize surface;
        } cases[] = {
            {720, 480, {6, 2, 6, 4}, {kWidth, kHeight}},
            {640, 480, {14, 2, 10, 14}, {333, 251}},
            {64, 48, {0, 0, 0, 0}, {kWidth, kHeight}},
            {352, 240, {7, 1, 6, 1}, {352, 240}},
            {97, 61, {1, 1, 0, 0}, {500, 90}},
        };
        for (const auto& c : cases) {
            m_surface->resize(c.surface);
            const auto pixels = patterned(c.width, c.height);
            DPMGAPI_SetMargin(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
            DPMGAPI_DisplayVideoData(c.width, c.height, pixels.data());
            m_surface->grab();  // the first paint at this size sets the size pictures are scaled to
            // This second picture is the one scaled to the size set by the paint above, and it is
            // the one compared.
            DPMGAPI_DisplayVideoData(c.width, c.height, pixels.data());
            const QImage shown = m_surface->grab().toImage().convertToFormat(QImage::Format_RGB32);

            const QImage source(pixels.data(), c.width, c.height, c.width * 3, QImage::Format_BGR888);
            QImage expected(c.surface, QImage::Format_RGB32);
            QPainter painter(&expected);
            // The reference draws the source without its margins onto the whole surface. For
            // 720x480 with margins 6, 2, 6, 4 that is the 708x474 rectangle at (6,2) drawn into
            // 320x240.
            painter.drawImage(expected.rect(), source,
                              source.rect().adjusted(int(c.margins[0]), int(c.margins[1]), -int(c.margins[2]),
                                                     -int(c.margins[3])));
            painter.end();
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                       .arg(c.width)
                                                       .arg(c.height)
                                                       .arg(c.surface.width())
                                                       .arg(c.surface.height())));
        }
        // Puts margins and surface size back for later tests.
        DPMGAPI_SetMargin(0, 0, 0, 0);
        m_surface->resize(kWidth, kHeight);
    }

    void divisionAndPipDrawTheirLayoutLines()
    {
        const auto black = picture(64, 48, QColor(0, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, black.data());
        // The video is black, so only drawn lines can have red above 100. The probe is a
        // 3-pixel-wide, 20-row strip around the middle column.
        auto lit = [](QColor c) { return c.red() > 100; };
        DPMGAPI_SetDivision(1, 0);
        QCOMPARE(countPixels(m_surface->grab().toImage(), {kWidth / 2 - 1, 10, 3, 20}, lit), 0);
        DPMGAPI_SetDivision(4, 0);
        // With four tiles a vertical line runs through the middle, and 20 lit pixels mean at least
        // one per row of the strip. With sixteen tiles the line moves to the quarter mark.
        QVERIFY(countPixels(m_surface->grab().toImage(), {kWidth / 2 - 1, 10, 3, 20}, lit) >= 20);
        DPMGAPI_SetDivision(16, 0);
        QVERIFY(countPixels(m_surface->grab().toImage(), {kWidth / 4 - 1, 10, 3, 20}, lit) >= 20);
        // In this PIP layout there is no middle line, but the bottom-right third must contain
        // lines.
        DPMGAPI_SetDivisionPIP(0, 1);
        const QImage pip = m_surface->grab().toImage();
        QCOMPARE(countPixels(pip, {kWidth / 2 - 1, 10, 3, 20}, lit), 0);
        QVERIFY(countPixels(pip, {kWidth * 2 / 3, kHeight * 2 / 3, kWidth / 3, kHeight / 3}, lit) > 50);
    }

    void timeAppearsOnlyInOsdModeThree()
    {
        const auto black = picture(64, 48, QColor(0, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, black.data());
        DPMGAPI_SetTime(2026, 12, 12, 10, 20, 30);
        const QRect bottomRight(kWidth / 2, kHeight - 30, kWidth / 2, 30);
        // Mode 0 leaves the bottom-right 160x30 band free of white, and mode 3 draws the time
        // there; the mode is set back to 0 at the end.
        DPMGAPI_SetDrawOSD(0);
        QCOMPARE(countPixels(m_surface->grab().toImage(), bottomRight, isWhite), 0);
        DPMGAPI_SetDrawOSD(3);
        QVERIFY(countPixels(m_surface->grab().toImage(), bottomRight, isWhite) > 10);
        DPMGAPI_SetDrawOSD(0);
    }

    void cameraTitlesAreDrawnInTheirTiles()
    {
        const auto black = picture(64, 48, QColor(0, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, black.data());
        DPMGAPI_SetDivision(4, 0);
        // Tile 3 is the bottom-right quadrant, inset by one pixel on each side so the layout lines
        // do not count as white.
        const QRect tile3(kWidth / 2 + 1, kHeight / 2 + 1, kWidth / 2 - 2, kHeight / 2 - 2);
        QCOMPARE(countPixels(m_surface->grab().toImage(), tile3, isWhite), 0);
        std::uint8_t title[28] = {'D', 'O', 'O', 'R'};
        std::fill(std::begin(title) + 4, std::end(title), 'X');  // 28 bytes, no terminator
        DPMGAPI_SetCameraTitle(3, title);
        QVERIFY(countPixels(m_surface->grab().toImage(), tile3, isWhite) > 10);
        // A channel outside the layout still returns 1.
        QCOMPARE(DPMGAPI_SetCameraTitle(99, title), 1);  // out of range: ignored
    }

    // Texts are laid out once and kept: every change of a title, the time or
    // the font must still reach the screen.
    void changedTextsAreDrawnAgain()
    {
        const auto black = picture(64, 48, QColor(0, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, black.data());
        DPMGAPI_SetDivision(4, 0);
        DPMGAPI_SetDrawOSD(3);
        const QRect tile1(kWidth / 2 + 1, 0, kWidth / 2 - 2, kHeight / 2 - 2);
        const QRect bottomRight(kWidth / 2, kHeight - 30, kWidth / 2, 30);
        // Grabs the whole surface each time and keeps only `area`, so each comparison sees a fresh
        // paint.
        auto region = [&](const QRect& area) { return m_surface->grab().toImage().copy(area); };

        const struct {
            const char* first;
            const char* second;
        } titles[] = {{"DOOR", "GATE"}, {"DOOR", "DOOR 2"}, {"CAM", "TWO\nLINES"}, {"TWO\nLINES", "CAM"}};
        for (const auto& change : titles) {
            setTitle(1, change.first);
            const QImage before = region(tile1);
            setTitle(1, change.second);
            QVERIFY2(region(tile1) != before, change.second);
            setTitle(1, change.first);
            QCOMPARE(region(tile1), before);
        }

        // A change of one second in the time must change the plate, and going back must restore it
        // exactly.
        DPMGAPI_SetTime(2026, 12, 12, 10, 20, 30);
        const QImage shownTime = region(bottomRight);
        DPMGAPI_SetTime(2026, 12, 12, 10, 20, 31);
        QVERIFY(region(bottomRight) != shownTime);
        DPMGAPI_SetTime(2026, 12, 12, 10, 20, 30);
        QCOMPARE(region(bottomRight), shownTime);

        // A larger font: still right-aligned in its own tile, the time plate grows.
        setTitle(1, "");
        setTitle(0, "DOOR");
        // band1 is the top 40 rows of tile 1. With title 1 cleared, any white there would have to
        // be tile 0's text running across the boundary.
        const QRect tile0(0, 0, kWidth / 2 - 2, kHeight / 2 - 2);
        const QRect band1(kWidth / 2 + 1, 0, kWidth / 2 - 2, 40);
        const int normal = countPixels(m_surface->grab().toImage(), tile0, isWhite);
        const int normalPlate = countPixels(m_surface->grab().toImage(), bottomRight, isWhite);
        // The display draws its texts with the surface widget's font, so enlarging that font must
        // enlarge titles and the time plate alike.
        QFont large = m_surface->font();
        large.setPointSizeF(large.pointSizeF() * 2);
        m_surface->setFont(large);
        const QImage enlarged = m_surface->grab().toImage();
        QVERIFY(countPixels(enlarged, tile0, isWhite) > normal * 2);
        QCOMPARE(countPixels(enlarged, band1, isWhite), 0);
        QVERIFY(countPixels(enlarged, bottomRight, isWhite) > normalPlate * 2);
        // Puts the default font, the empty title and OSD mode 0 back.
        m_surface->setFont(QFont());
        setTitle(0, "");
        DPMGAPI_SetDrawOSD(0);
    }

    void longTitleStaysInsideItsTile()
    {
        const auto black = picture(64, 48, QColor(0, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, black.data());
        DPMGAPI_SetDivision(16, 0);
        // With sixteen tiles each tile is 80x60. The strips cover the top 20 rows of tile 5
        // (second column, second row) and of the tile to its left.
        const QRect tile4(0, kHeight / 4 + 1, kWidth / 4 - 2, 20);  // left of tile 5, no title of its own
        const QRect tile5(kWidth / 4 + 1, kHeight / 4 + 1, kWidth / 4 - 2, 20);
        // 28 wide letters are far wider than an 80-pixel tile, so the text must be cut at the
        // tile's edge.
        setTitle(5, "WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        const QImage shown = m_surface->grab().toImage();
        QVERIFY(countPixels(shown, tile5, isWhite) > 50);
        QCOMPARE(countPixels(shown, tile4, isWhite), 0);
        setTitle(5, "");
    }

    void clearShowsBlack()
    {
        const auto red = picture(64, 48, QColor(255, 0, 0));
        DPMGAPI_DisplayVideoData(64, 48, red.data());
        // Clearing after a red picture must leave the centre black.
        DPMGAPI_DisplayClear();
        QCOMPARE(m_surface->grab().toImage().pixelColor(kWidth / 2, kHeight / 2), QColor(0, 0, 0));
    }

    void badPicturesAreRefused()
    {
        // A zero width and an oversized width both return 0 while the data pointer is null, so
        // such sizes are turned down before any pixel is read.
        QCOMPARE(DPMGAPI_DisplayVideoData(0, 48, nullptr), 0);
        QCOMPARE(DPMGAPI_DisplayVideoData(100000, 1, nullptr), 0);
    }

    // Views of one process each open a display of their own: pictures and
    // OSD modes never cross, and closing either one first leaves the other
    // and the single display drawing.
    void displaysOfSeveralViewsStayApart()
    {
        const auto red = picture(64, 48, QColor(255, 0, 0));
        const auto blue = picture(64, 48, QColor(0, 0, 255));
        const auto green = picture(64, 48, QColor(0, 255, 0));
        const auto black = picture(64, 48, QColor(0, 0, 0));
        const QPoint centre(kWidth / 2, kHeight / 2);
        const QRect bottomRight(kWidth / 2, kHeight - 30, kWidth / 2, 30);
        // The display from init keeps showing red throughout; each check of m_surface confirms the
        // other displays never draw on it.
        QCOMPARE(DPMGAPI_DisplayVideoData(64, 48, red.data()), 1);
        // The loop runs twice, closing display 0 first and then display 1 first.
        for (const int closedFirst : {0, 1}) {
            const int staying = 1 - closedFirst;
            std::array<std::unique_ptr<QWidget>, 2> parents;
            std::array<std::unique_ptr<platform::QtWindow>, 2> windows;
            std::array<DPMG_DISPLAY, 2> displays{};
            std::array<QWidget*, 2> surfaces{};
            const platform::Rect area{0, 0, kWidth, kHeight};
            for (std::size_t i = 0; i < 2; ++i) {
                parents[i] = std::make_unique<QWidget>();
                parents[i]->resize(kWidth, kHeight);
                windows[i] = std::make_unique<platform::QtWindow>(parents[i].get());
                // Each extra display takes the whole 320x240 parent starting at the origin and
                // must create its own surface widget.
                displays[i] = DPMGAPI_OpenDisplay(windows[i].get(), &area, 7);
                QVERIFY(displays[i] != nullptr);
                surfaces[i] = parents[i]->findChild<QWidget*>();
                QVERIFY(surfaces[i] != nullptr);
            }
            QCOMPARE(DPMGAPI_DisplayVideoData(displays[0], 64, 48, blue.data()), 1);
            QCOMPARE(DPMGAPI_DisplayVideoData(displays[1], 64, 48, black.data()), 1);
            QCOMPARE(surfaces[0]->grab().toImage().pixelColor(centre), QColor(0, 0, 255));
            QCOMPARE(surfaces[1]->grab().toImage().pixelColor(centre), QColor(0, 0, 0));
            QCOMPARE(m_surface->grab().toImage().pixelColor(centre), QColor(255, 0, 0));

            // The time is set on display 1, but OSD mode 3 is set only on display 0, so display 1
            // must show no time yet.
            DPMGAPI_SetTime(displays[1], 2026, 12, 12, 10, 20, 30);
            DPMGAPI_SetDrawOSD(displays[0], 3);
            QCOMPARE(countPixels(surfaces[1]->grab().toImage(), bottomRight, isWhite), 0);
            DPMGAPI_SetDrawOSD(displays[1], 3);
            QVERIFY(countPixels(surfaces[1]->grab().toImage(), bottomRight, isWhite) > 10);

            // Closing one display removes its surface, while the other still accepts and shows
            // pictures and the main display stays red.
            QCOMPARE(DPMGAPI_CloseDisplay(displays[closedFirst]), 1);
            QVERIFY(parents[closedFirst]->findChild<QWidget*>() == nullptr);
            QCOMPARE(DPMGAPI_DisplayVideoData(displays[staying], 64, 48, green.data()), 1);
            QCOMPARE(surfaces[staying]->grab().toImage().pixelColor(centre), QColor(0, 255, 0));
            QCOMPARE(m_surface->grab().toImage().pixelColor(centre), QColor(255, 0, 0));
            QCOMPARE(DPMGAPI_CloseDisplay(displays[staying]), 1);
            QVERIFY(parents[staying]->findChild<QWidget*>() == nullptr);
        }
        // A null handle makes both close and show return 0.
        QCOMPARE(DPMGAPI_CloseDisplay(nullptr), 0);
        QCOMPARE(DPMGAPI_DisplayVideoData(nullptr, 64, 48, red.data()), 0);
    }

private:
    std::unique_ptr<QWidget> m_parent;
    std::unique_ptr<platform::QtWindow> m_window;
    // Not owned: it points at the display's own surface, is found in init and is valid only until
    // cleanup destroys the display.
    QWidget* m_surface = nullptr;
};

QTEST_MAIN(DisplayLibTest)
#include "DisplayLibTest.moc"
