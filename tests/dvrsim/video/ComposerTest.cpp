/*
 * Renders StatusSnapshots through ScreenComposer into YuvImage buffers and compares the luma
 * planes pixel by pixel. `compare` reduces two pictures to the count and bounding box of the luma
 * pixels that differ, and `inside` checks that box against a tile's rectangle. The fixture's
 * `draw` always renders a fresh 720x480 picture at a fixed clock, so two calls differ only where
 * the snapshot or clock passed in differ. The last test renders the same four-camera state at 640
 * wide with `vga640` and at 720 wide without it, and counts comb-shaped rows with `combPixels`.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dvrsim/video/ScreenComposer.h"

namespace dvrsim {
namespace {

// Built once by an immediately invoked lambda; fields it does not set keep DvrTime's defaults. A
// fixed clock makes the drawn clock text identical between draws.
const vordel::DvrTime kClock = [] {
    vordel::DvrTime t;
    t.year = 2026;
    t.month = 6;
    t.day = 1;
    t.hour = 8;
    return t;
}();

// Bounding box and count of the luma pixels where two pictures differ.
struct Difference {
    PixelRect box;
    int count = 0;
};

Difference compare(const YuvImage& a, const YuvImage& b)
{
    Difference d;
    // The extremes start past the opposite edges so the first differing pixel replaces all four; a
    // single difference at (5,7) yields the box {5,7,1,1}.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Only a's size bounds the loops, so b must be at least as large as a.
            if (a.lumaRow(y)[x] != b.lumaRow(y)[x]) {
                ++d.count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // With no difference the box keeps PixelRect's default and only `count` says so.
    if (d.count > 0)
        d.box = {left, top, right - left + 1, bottom - top + 1};
    return d;
}

bool inside(const PixelRect& inner, const PixelRect& outer)
{
    // Edges may coincide, so a box exactly filling `outer` counts as inside.
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

class DvrsimVideoComposer : public ::testing::Test {
protected:
    YuvImage draw(const StatusSnapshot& s, const vordel::DvrTime& clock = kClock)
    {
        // The size is fixed here, independent of anything in `m_options`.
        YuvImage image(720, 480);
        m_composer.compose(s, clock, image);
        return image;
    }

    VideoOptions m_options;
    // Members initialise in declaration order, so `m_options` exists before the composer is built
    // from it.
    ScreenComposer m_composer{m_options};
};

TEST_F(DvrsimVideoComposer, SameStateSamePictureAndTheScenesMove)
{
    StatusSnapshot s;
    s.sceneMs = 1000;
    const YuvImage a = draw(s);
    EXPECT_EQ(compare(a, draw(s)).count, 0);
    s.sceneMs = 1500;
    // Moving the scene clock by 500 ms must change well over 10,000 luma pixels.
    EXPECT_GT(compare(a, draw(s)).count, 10'000) << "every camera moves";
}

TEST_F(DvrsimVideoComposer, APictureOfAnotherSizeIsLaidOutForItsSize)
{
    StatusSnapshot s;
    s.divisionTiles = 4;
    YuvImage small(352, 240);
    m_composer.compose(s, kClock, small);
    // The quad's borders fall on the small picture's middle, not the configured one's.
    EXPECT_EQ(small.lumaRow(60)[176], 90);
    EXPECT_EQ(small.lumaRow(120)[88], 90);
    YuvImage full(720, 480);
    m_composer.compose(s, kClock, full);
    // On 720x480 the vertical border moves to x 360.
    EXPECT_EQ(full.lumaRow(120)[360], 90);
}

TEST_F(DvrsimVideoComposer, PtzPanMovesOnlyThePtzCamera)
{
    // At 720x480 each of the 4 x 4 tiles is 180x120, and index 5 (row 1, column 1) is the tile at
    // {180,120,180,120}.
    StatusSnapshot s;  // 16 pictures in a 4 x 4 grid
    s.ptz.channel = 5;
    const YuvImage before = draw(s);
    s.ptz.panX = 300;
    s.ptz.zoom = 3;
    const Difference d = compare(before, draw(s));
    EXPECT_GT(d.count, 2'000);
    // On failure the box is printed so the stray region can be seen.
    EXPECT_TRUE(inside(d.box, {180, 120, 180, 120})) << d.box.x << "," << d.box.y << " " << d.box.w << "x" << d.box.h;
}

TEST_F(DvrsimVideoComposer, PtzModeDrawsTheCrosshairOnThatCamera)
{
    StatusSnapshot s;
    s.divisionTiles = 1;
    // Camera index 2 fills the screen and is also the PTZ camera, so the crosshair lands in the
    // middle of the picture.
    s.firstChannel = 2;
    s.ptz.channel = 2;
    const YuvImage live = draw(s);
    s.mode = RecorderMode::Ptz;
    const YuvImage ptz = draw(s);
    EXPECT_GT(compare(live, ptz).count, 100);
    // The crosshair sits in the middle of the PTZ camera.
    EXPECT_EQ(ptz.lumaRow(240)[360], 235);
    // The crosshair's arms reach at least 40 pixels right and up from the centre (360,240).
    EXPECT_EQ(ptz.lumaRow(240)[360 + 40], 235);
    EXPECT_EQ(ptz.lumaRow(240 - 40)[360], 235);
}

TEST_F(DvrsimVideoComposer, PipInsetCoversOnlyTheLowerRightCorner)
{
    StatusSnapshot s;
    s.divisionTiles = 1;
    s.firstChannel = 2;
    const YuvImage full = draw(s);
    s.mode = RecorderMode::Pip;
    s.pipInset = 5;
    const YuvImage pip = draw(s);
    EXPECT_GT(compare(full, pip).count, 10'000);
    // Differences: the inset (a third of the screen, lower right) and the "PIP" banner at the top.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 720; ++x) {
            // The inset is a third of the screen (240x160) plus a 16-pixel margin from the
            // lower-right edges, and the banner takes the top 32 rows.
            const bool inInset = x >= 720 - 240 - 16 && y >= 480 - 160 - 16;
            const bool inBanner = y < 32;
            if (!inInset && !inBanner) {
                // ASSERT stops at the first stray pixel instead of reporting thousands.
                ASSERT_EQ(full.lumaRow(y)[x], pip.lumaRow(y)[x]) << x << "," << y;
            }
        }
    }
}

TEST_F(DvrsimVideoComposer, ClockTextFollowsTheClock)
{
    StatusSnapshot s;
    vordel::DvrTime later = kClock;
    later.second = 1;
    const Difference d = compare(draw(s), draw(s, later));
    EXPECT_GT(d.count, 0);
    // The limit allows up to 60 changed pixels for each of 16 cameras.
    EXPECT_LT(d.count, 16 * 60) << "only the seconds digit of each camera's clock changes";
}

} // namespace
} // namespace dvrsim

namespace dvrsim {
namespace {

// Pixels of odd rows that stand out against both rows around them the same
// way (the viewer's comb test for a 640-wide picture), counted in the middle
// bands of the quad's tiles where no text is drawn.
int combPixels(const YuvImage& image)
{
    // Only odd rows are tested, each against its even neighbours above and below.
    int count = 0;
    for (int y = 1; y + 1 < image.height(); y += 2) {
        // With 480 rows each quad tile is 240 tall; rows 40 to 180 within it are the band that is
        // counted.
        const int inTile = y % (image.height() / 2);
        if (inTile < 40 || inTile > 180)
            continue;
        for (int x = 0; x < image.width(); ++x) {
            const int c = image.lumaRow(y)[x];
            const int a = image.lumaRow(y - 1)[x];
            const int b = image.lumaRow(y + 1)[x];
            // The product is positive only when both neighbours lie on the same side of the row,
            // and it exceeds 400 when, for example, both are 21 brighter.
            count += (b - c) * (a - c) > 400 ? 1 : 0;
        }
    }
    return count;
}

TEST(DvrsimVideoInterlace, Vga640PicturesCombWhereTheScenesMove)
{
    StatusSnapshot s;
    // The snapshot and the options both say four channels, so both pictures show the same four
    // cameras.
    s.channels = 4;
    s.divisionTiles = 4;
    s.sceneMs = 1234;
    VideoOptions vga;
    vga.channels = 4;
    vga.vga640 = true;
    YuvImage interlaced(640, 480);
    // Only `vga640` and the picture width differ between the two renders.
    ScreenComposer(vga).compose(s, kClock, interlaced);
    VideoOptions d1;
    d1.channels = 4;
    YuvImage progressive(720, 480);
    ScreenComposer(d1).compose(s, kClock, progressive);
    const int combed = combPixels(interlaced);
    const int plain = combPixels(progressive);
    EXPECT_GT(combed, 1000);
    // The interlaced picture must comb more than eight times as much as the progressive one.
    EXPECT_GT(combed, 8 * plain) << "a progressive picture combs only where patterns meet";
}

} // namespace
} // namespace dvrsim
