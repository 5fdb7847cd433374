/*
 * Composes one frame of the recorder screen into a YuvImage. cameraViews decides which channels
 * appear and where: grid tiles, full screen with an optional PIP inset, or a doubled picture for
 * zoom. compose then draws each view's synthetic scene, alarm and PTZ marks, texts and frame in
 * turn, and finally draws the mode and key-lock banners; texts() returns the same texts without
 * drawing anything. The per-pixel tables m_columnX and m_rowY are shared scratch space for
 * drawScene. compose resizes them, together with m_width and m_height, whenever it is given a
 * picture of another size, so later layouts and texts follow that size.
 */
#include "dvrsim/video/ScreenComposer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dvrsim/video/BitmapFont.h"

namespace dvrsim {
namespace {

// Scenes are drawn in a 720x480 reference space, whatever the tile size.
constexpr int kRefWidth = 720;
constexpr int kRefHeight = 480;
// Box side and bar width are in reference units, not screen pixels, so they scale with the tile.
constexpr int kBoxSize = 80;
constexpr int kBarWidth = 24;

// A muted colour per camera so that tiles are told apart at a glance.
constexpr YuvColour kCameraColours[kMaxChannels] = {
    {0, 110, 150}, {0, 150, 110}, {0, 100, 120}, {0, 140, 140}, {0, 120, 100}, {0, 155, 130},
    {0, 105, 135}, {0, 135, 105}, {0, 115, 155}, {0, 150, 145}, {0, 125, 110}, {0, 100, 105},
    {0, 145, 120}, {0, 110, 125}, {0, 130, 150}, {0, 140, 100},
};
constexpr YuvColour kBorder{90, 128, 128};
constexpr YuvColour kAlarmRed{81, 90, 240};
constexpr YuvColour kInsetFrame{235, 128, 128};
constexpr YuvColour kNoVideo{24, 128, 128};

// A triangle wave over [0, span) of a position that grows without bound.
int bounce(std::uint32_t position, int span)
{
    // One period rises over span and falls back. With span 640, position 700 gives 580 and
    // position 1300 gives 1300 % 1280 = 20.
    const auto period = static_cast<std::uint32_t>(2 * span);
    const int p = static_cast<int>(position % period);
    return p < span ? p : 2 * span - p;
}

std::string clockText(const vordel::DvrTime& t)
{
    // Each field is reduced modulo its printed width, so the text is always 19 characters and fits
    // the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(t.year) % 10000,
                  t.month % 100u, t.day % 100u, t.hour % 100u, t.minute % 100u, t.second % 100u);
    return text;
}

std::string playbackText(std::uint8_t status)
{
    // Pause overrides both direction and speed.
    if (status & kPlayPauseBit)
        return "PAUSE";
    static constexpr const char* kSpeeds[] = {"1/32X", "1/16X", "1/8X", "1/4X", "1/2X", "1X",
                                              "2X",    "4X",    "8X",   "16X",  "32X"};
    // The mask allows 0..15. Values 0..10 index the table and 11..15 print as "SPEED n". For
    // example, status 0x25 has the backward bit and speed 5 and gives "<< PLAY 1X".
    const int speed = status & kPlaySpeedMask;
    const std::string dir = (status & kPlayBackwardBit) ? "<< PLAY " : ">> PLAY ";
    return dir + (speed <= kPlayMaxSpeed ? std::string(kSpeeds[speed]) : "SPEED " + std::to_string(speed));
}

std::string modeText(const StatusSnapshot& s)
{
    switch (s.mode) {
    // An empty string makes bannerTexts draw no banner in live view.
    case RecorderMode::Live: return {};
    case RecorderMode::Play: return playbackText(s.playbackStatus);
    case RecorderMode::Menu: return "MENU";
    case RecorderMode::Sequence: return "SEQUENCE";
    case RecorderMode::Pip: return "PIP";
    case RecorderMode::Zoom: return "ZOOM X2";
    case RecorderMode::Freeze: return "FREEZE";
    case RecorderMode::Search: return "SEARCH";
    // The PTZ channel is stored 0-based and shown 1-based.
    case RecorderMode::Ptz: return "PTZ CAM " + std::to_string(s.ptz.channel + 1);
    case RecorderMode::Record: return "RECORD";
    case RecorderMode::Login: return "LOGIN";
    case RecorderMode::Did: return "DID";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// A title as the font can draw it: every byte outside printable ASCII
// becomes '?', one '?' for each UTF-8 sequence.
std::string printableTitle(const std::string& raw)
{
    std::string out;
    bool inSequence = false;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
            inSequence = false;
        } else if (inSequence && (byte & 0xC0) == 0x80) {
            continue;  // the rest of a sequence already shown as '?'
        } else {
            out += '?';
            // Only a lead byte (0xC0 and above) opens a sequence whose continuation bytes are
            // skipped. For example, C3 A9 becomes a single '?'. A control byte or a stray
            // continuation byte gives its own '?' and ends any open sequence.
            inSequence = byte >= 0xC0;
        }
    }
    return out;
}

void drawTexts(YuvImage& out, const std::vector<ScreenText>& texts)
{
    for (const ScreenText& t : texts)
        BitmapFont::draw(out, t.clip, t.x, t.y, t.text, t.scale);
}

} // namespace

// The tables start at the screen size. The field offset is half a frame in whole milliseconds, for
// example 500 / 30 = 16 ms at 30 fps or 20 ms at 25 fps, and is 0 when the picture is not 640
// wide.
ScreenComposer::ScreenComposer(const VideoOptions& options)
    : m_width(static_cast<int>(options.width())),
      m_height(static_cast<int>(options.height())),
      m_columnX(static_cast<std::size_t>(m_width)),
      m_rowY(static_cast<std::size_t>(m_height)),
      m_fieldOffsetMs(options.vga640 ? 500 / options.fps() : 0)
{
    // Sixteen titles are always stored, so indexing with channel % kMaxChannels stays in range.
    for (std::uint32_t i = 0; i < kMaxChannels; ++i)
        m_titles.push_back(printableTitle(options.title(i)));
}

// Edges come from cumulative fractions rounded down to even, so neighbouring tiles share edges
// without gaps and stay aligned to chroma. For example, at width 640 with grid 3, column 0 spans
// 0..212 and column 1 spans 212..426.
PixelRect ScreenComposer::gridTile(int index, int grid) const
{
    const int col = index % grid;
    const int row = index / grid;
    const int x0 = (col * m_width / grid) & ~1;
    const int x1 = ((col + 1) * m_width / grid) & ~1;
    const int y0 = (row * m_height / grid) & ~1;
    const int y1 = ((row + 1) * m_height / grid) & ~1;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<ScreenComposer::CameraView> ScreenComposer::cameraViews(const StatusSnapshot& s) const
{
    const PixelRect screen{0, 0, m_width, m_height};
    // Tiles past this count are marked noVideo.
    const std::uint32_t channels = std::min(s.channels, kMaxChannels);
    std::vector<CameraView> views;
    if (s.mode == RecorderMode::Zoom) {
        // The camera's picture at twice the size; the zoom window slides over it.
        const int sx = -s.zoomX * m_width / 1000;
        const int sy = -s.zoomY * m_height / 1000;
        views.push_back({s.firstChannel, screen, {sx, sy, 2 * m_width, 2 * m_height}});
    } else if (s.mode == RecorderMode::Pip || s.divisionTiles <= 1) {
        views.push_back({s.firstChannel, screen, screen});
        if (s.mode == RecorderMode::Pip && s.pipInset < channels) {
            const int w = (m_width / 3) & ~1;
            const int h = (m_height / 3) & ~1;
            // The inset is a third of the screen, 16 pixels from the bottom-right corner, rounded
            // to even. At 720x480 it is 240x160 at (464, 304).
            const PixelRect inset{(m_width - w - 16) & ~1, (m_height - h - 16) & ~1, w, h};
            views.push_back({s.pipInset, inset, inset, Frame::Inset});
        }
    } else {
        // Tile counts 2..4 use a 2x2 grid, 5..9 use 3x3, and larger counts use 4x4. All grid*grid
        // tiles are produced, whatever divisionTiles says.
        const int grid = s.divisionTiles <= 4 ? 2 : (s.divisionTiles <= 9 ? 3 : 4);
        for (int i = 0; i < grid * grid; ++i) {
            const PixelRect tile = gridTile(i, grid);
            const std::uint32_t channel = s.firstChannel + static_cast<std::uint32_t>(i);
            // A channel past the available cameras becomes a noVideo tile; it is still placed and
            // framed.
            views.push_back({channel, tile, tile, Frame::Border, channel >= channels});
        }
    }
    return views;
}

void ScreenComposer::compose(const StatusSnapshot& s, const vordel::DvrTime& clock, YuvImage& out)
{
    // Resizing here keeps drawScene's table indexes within the picture.
    if (out.width() != m_width || out.height() != m_height) {
        // Lay out for the picture given, so the per-pixel tables always cover it.
        m_width = out.width();
        m_height = out.height();
        m_columnX.resize(static_cast<std::size_t>(m_width));
        m_rowY.resize(static_cast<std::size_t>(m_height));
    }
    // Recorded pictures move with the playback position, so backward play runs backward.
    const std::uint32_t sceneMs =
        s.mode == RecorderMode::Play ? static_cast<std::uint32_t>(s.playbackMs) : s.sceneMs;
    const std::string clockLine = clockText(clock);
    const PixelRect screen = out.bounds();
    std::vector<ScreenText> texts;
    // Each view is finished (scene, marks, texts, frame) before the next one starts, so the PIP
    // inset covers the main camera's pixels and texts beneath it.
    for (const CameraView& view : cameraViews(s)) {
        if (view.noVideo) {
            // Empty tiles get a flat dark fill but still receive their border.
            out.fill(view.tile, screen, kNoVideo);
        } else {
            drawScene(out, view, s, sceneMs);
            drawMarks(out, view, s);
            // The list is cleared per view so that only this camera's texts are drawn before later
            // views paint over it.
            texts.clear();
            cameraTexts(view, s, clockLine, texts);
            drawTexts(out, texts);
        }
        if (view.frame == Frame::Border)
            out.outline(view.tile, screen, 2, kBorder);
        else if (view.frame == Frame::Inset)
            out.outline(view.tile, screen, 2, kInsetFrame);
    }
    // Banners come last, so they lie on top of every camera.
    texts.clear();
    bannerTexts(s, texts);
    drawTexts(out, texts);
}

// Follows compose's order but uses the current m_width and m_height without resizing, and skips
// noVideo tiles just as compose does.
std::vector<ScreenText> ScreenComposer::texts(const StatusSnapshot& s, const vordel::DvrTime& clock) const
{
    std::vector<ScreenText> all;
    const std::string clockLine = clockText(clock);
    for (const CameraView& view : cameraViews(s)) {
        if (!view.noVideo)
            cameraTexts(view, s, clockLine, all);
    }
    bannerTexts(s, all);
    return all;
}

void ScreenComposer::drawScene(YuvImage& out, const CameraView& view, const StatusSnapshot& s,
                               std::uint32_t sceneMs)
{
    const PixelRect area = view.tile.intersect(out.bounds());
    // This check also guards the divisions by scene.w and scene.h below.
    if (area.empty() || view.scene.empty())
        return;
    // Only luma is overwritten per pixel below, so the tile's chroma keeps this camera tint.
    YuvColour tint = kCameraColours[view.channel % kMaxChannels];
    tint.y = 60;
    out.fill(area, area, tint);

    const bool ptzCamera = view.channel == s.ptz.channel;
    // Zoom 0..10 gives 10..30 tenths, that is 1x to 3x. With zoom 5 the value is 20, which halves
    // the distance from the centre and magnifies 2x.
    const int magnify = ptzCamera ? 10 + 2 * s.ptz.zoom : 10;  // tenths
    // Pan of ±1000 shifts the scene by up to ±500 reference units.
    const int panX = ptzCamera ? s.ptz.panX / 2 : 0;
    const int panY = ptzCamera ? s.ptz.panY / 2 : 0;
    // Contrast falls by 10 per focus step away from 0, with a floor of 10. Focus ±3 gives 30 and
    // ±5 gives 10.
    const int contrast = ptzCamera ? std::max(10, 60 - 10 * std::abs(s.ptz.focus)) : 60;

    for (int x = area.x; x < area.right(); ++x) {
        // Maps the screen column into the 720-wide reference space. For a 360-wide tile at x 360,
        // x 540 gives rx 360, the centre.
        const int rx = (x - view.scene.x) * kRefWidth / view.scene.w;
        m_columnX[static_cast<std::size_t>(x)] = kRefWidth / 2 + (rx - kRefWidth / 2) * 10 / magnify + panX;
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        const int ry = (y - view.scene.y) * kRefHeight / view.scene.h;
        m_rowY[static_cast<std::size_t>(y)] = kRefHeight / 2 + (ry - kRefHeight / 2) * 10 / magnify + panY;
    }

    // A 640-wide recorder sends interlaced pictures: the odd field is taken half a frame
    // later, so moving edges comb (the viewer deinterlaces them).
    const std::uint32_t fieldTimes[2] = {sceneMs, sceneMs + m_fieldOffsetMs};
    for (int y = area.y; y < area.bottom(); ++y) {
        const std::uint32_t t = fieldTimes[y & 1];
        const int stripeShift = static_cast<int>(t / 10);  // stripes travel 100 units per second
        // The box moves 120 units per second across and 90 down, and the bar moves 600 units per
        // second. The per-channel offsets (97, 53 and 131) keep the cameras out of step.
        const int boxX = bounce(t * 3 / 25 + view.channel * 97, kRefWidth - kBoxSize);
        const int boxY = bounce(t * 9 / 100 + view.channel * 53, kRefHeight - kBoxSize);
        const int barX = bounce(t * 3 / 5 + view.channel * 131, kRefWidth - kBarWidth);  // 600 units per second
        const int sy = m_rowY[static_cast<std::size_t>(y)];
        std::uint8_t* row = out.lumaRow(y);
        const bool boxRow = sy >= boxY && sy < boxY + kBoxSize;
        // Brightness rises from 40 to 100 down the picture. The clamp holds it there when pan or
        // zoom pushes sy outside the reference height.
        const int base = 40 + std::clamp(sy, 0, kRefHeight) / 8;
        for (int x = area.x; x < area.right(); ++x) {
            const int sx = m_columnX[static_cast<std::size_t>(x)];
            // Adds diagonal stripes 32 units wide that travel with stripeShift, plus a 64-unit
            // checkerboard. The highest value is 100 + 60 + 25 = 185, and at sx = sy = 0 with no
            // shift the result is 40.
            int luma = base + (((sx + sy + stripeShift) >> 5) & 1) * contrast + (((sx >> 6) ^ (sy >> 6)) & 1) * 25;
            // Where the box and bar overlap, the box wins.
            if (boxRow && sx >= boxX && sx < boxX + kBoxSize)
                luma = 210;
            else if (sx >= barX && sx < barX + kBarWidth)
                luma = 170;
            row[x] = static_cast<std::uint8_t>(luma);
        }
    }
}

void ScreenComposer::drawMarks(YuvImage& out, const CameraView& view, const StatusSnapshot& s) const
{
    const PixelRect& tile = view.tile;
    const PixelRect clip = tile.intersect(out.bounds());
    // Channels beyond the status array have no status bits.
    const std::uint32_t word = view.channel < kMaxChannels ? s.channelStatus[view.channel] : 0;
    if (word & kChannelAlarmBit)
        out.outline(tile, clip, 3, kAlarmRed);
    if (s.mode == RecorderMode::Ptz && view.channel == s.ptz.channel) {
        const int cx = tile.x + tile.w / 2;
        const int cy = tile.y + tile.h / 2;
        // Each crosshair arm spans 2 * arm and is 3 pixels thick. On a 480-high full screen, arm
        // is 60.
        const int arm = tile.h / 8;
        out.fillLuma({cx - arm, cy - 1, 2 * arm, 3}, clip, 235);
        out.fillLuma({cx - 1, cy - arm, 3, 2 * arm}, clip, 235);
    }
}

void ScreenComposer::cameraTexts(const CameraView& view, const StatusSnapshot& s, const std::string& clockLine,
                                 std::vector<ScreenText>& out) const
{
    const PixelRect& tile = view.tile;
    const PixelRect clip = tile.intersect({0, 0, m_width, m_height});
    // Tiles at least 600 wide use scale 2 text and a scale 4 number; grid tiles use 1 and 2. A
    // 360-wide tile therefore gets a margin of 6.
    const int text = tile.w >= 600 ? 2 : 1;
    const int number = tile.w >= 600 ? 4 : 2;
    const int margin = 4 + 2 * text;
    // Every text is clipped to its tile within the screen, so it never spills into a neighbouring
    // tile.
    auto add = [&](int x, int y, std::string line, int scale) { out.push_back({x, y, scale, std::move(line), clip}); };

    char name[16];
    std::snprintf(name, sizeof name, "CAM %02u", view.channel + 1);
    add(tile.x + margin, tile.y + margin, name, number);
    const int line = (BitmapFont::kGlyphHeight + 3) * text;
    // The title sits 7 * text above the bottom margin, and the clock sits one line pitch above the
    // title.
    add(tile.x + margin, tile.bottom() - margin - 7 * text, m_titles[view.channel % kMaxChannels], text);
    add(tile.x + margin, tile.bottom() - margin - 7 * text - line, clockLine, text);

    const std::uint32_t word = view.channel < kMaxChannels ? s.channelStatus[view.channel] : 0;
    // ALARM and REC are right-aligned at the top. REC moves down a line only when ALARM is shown.
    int markY = tile.y + margin;
    if (word & kChannelAlarmBit) {
        add(tile.right() - margin - BitmapFont::textWidth("ALARM", text), markY, "ALARM", text);
        markY += line;
    }
    if (word & kChannelManualRecordBit)
        add(tile.right() - margin - BitmapFont::textWidth("REC", text), markY, "REC", text);

    if (s.mode == RecorderMode::Ptz && view.channel == s.ptz.channel) {
        const int cx = tile.x + tile.w / 2;
        const int cy = tile.y + tile.h / 2;
        const int arm = tile.h / 8;
        char pos[48];
        // For example, pan 250, tilt -40, zoom 3 and focus -1 give "P+0250 T-0040 Z3 F-1".
        std::snprintf(pos, sizeof pos, "P%+05d T%+05d Z%d F%+d", s.ptz.panX, s.ptz.panY, s.ptz.zoom, s.ptz.focus);
        // The readout is centred under the crosshair, 2 * text below its lower arm.
        add(cx - BitmapFont::textWidth(pos, text) / 2, cy + arm + 2 * text, pos, text);
    }
}

void ScreenComposer::bannerTexts(const StatusSnapshot& s, std::vector<ScreenText>& out) const
{
    const PixelRect screen{0, 0, m_width, m_height};
    const std::string mode = modeText(s);
    // Banners use scale 2 and are centred on the composer's width: the mode at the top and the key
    // lock 24 pixels above the bottom.
    if (!mode.empty())
        out.push_back({(m_width - BitmapFont::textWidth(mode, 2)) / 2, 8, 2, mode, screen});
    if (s.keyLock) {
        const std::string lock = "KEY LOCK";
        out.push_back({(m_width - BitmapFont::textWidth(lock, 2)) / 2, m_height - 24, 2, lock, screen});
    }
}

} // namespace dvrsim
