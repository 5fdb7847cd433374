#pragma once

// Draws the recorder's screen for one frame: the cameras of the current
// division (or full screen, PIP inset, 2x zoom window), each a synthetic scene
// (moving diagonal stripes, a checkerboard landmark, a bouncing box, a fast
// sweeping bar) with its
// number, title, clock and status marks; the PTZ camera's scene follows its
// pan/zoom/focus and shows a crosshair in PTZ mode; a banner names the mode.
// 640-wide pictures are interlaced: odd rows show the scene half a frame later.

#include <string>
#include <vector>

#include "common/DvrTime.h"
#include "dvrsim/video/StatusSnapshot.h"
#include "dvrsim/video/VideoOptions.h"
#include "dvrsim/video/YuvImage.h"

namespace dvrsim {

// One text of the screen in the built-in font: top-left corner, scale, clip.
struct ScreenText {
    int x = 0;
    int y = 0;
    int scale = 1;
    std::string text;
    PixelRect clip;
};

class ScreenComposer {
public:
    explicit ScreenComposer(const VideoOptions& options);

    // Composes the screen that `s` describes into `out` (normally of the screen's
    // size; another size is laid out for that size),
    // with `clock` (already the playback time in play mode) on every camera.
    void compose(const StatusSnapshot& s, const vordel::DvrTime& clock, YuvImage& out);
    // Every text compose() draws for `s` and `clock` on a picture of the
    // composer's size, in drawing order.
    std::vector<ScreenText> texts(const StatusSnapshot& s, const vordel::DvrTime& clock) const;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    enum class Frame { None, Border, Inset };
    struct CameraView {
        std::uint32_t channel = 0;
        PixelRect tile;   // where the camera shows on the screen
        PixelRect scene;  // where its full picture lies (larger than tile when zoomed)
        Frame frame = Frame::None;
        bool noVideo = false;  // a division tile beyond the last camera
    };

    // The cameras of the screen in drawing order.
    std::vector<CameraView> cameraViews(const StatusSnapshot& s) const;
    void drawScene(YuvImage& out, const CameraView& view, const StatusSnapshot& s, std::uint32_t sceneMs);
    void drawMarks(YuvImage& out, const CameraView& view, const StatusSnapshot& s) const;
    // The camera's number, title, clock, alarm and recording marks and PTZ position.
    void cameraTexts(const CameraView& view, const StatusSnapshot& s, const std::string& clockText,
                     std::vector<ScreenText>& out) const;
    // The mode banner at the top and the key lock at the bottom.
    void bannerTexts(const StatusSnapshot& s, std::vector<ScreenText>& out) const;
    PixelRect gridTile(int index, int grid) const;

    int m_width;
    int m_height;
    std::vector<std::string> m_titles;
    std::vector<int> m_columnX;  // per screen column: scene x of the camera being drawn
    std::vector<int> m_rowY;     // per screen row: scene y
    std::uint32_t m_fieldOffsetMs; // interlaced (640-wide) pictures: odd rows this much later
};

} // namespace dvrsim
