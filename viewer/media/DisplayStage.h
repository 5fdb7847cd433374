#pragma once

#include "viewer/media/DecodedFrameQueue.h"
#include "viewer/media/Deinterlacer.h"
#include "viewer/media/FramePacer.h"
#include "viewer/media/MediaClock.h"
#include "viewer/media/MediaRing.h"
#include "viewer/media/ShownPicture.h"
#include "viewer/media/VideoDisplay.h"
#include "viewer/session/MediaHost.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace viewer {

// The display worker's collaborators besides the queue and the display.
struct DisplayStageLinks {
    std::function<void()> slotFreed;                         // signal the decode worker
    std::function<std::uint8_t()> frameRate;                 // the stream's frame rate, never 0
    std::function<void(std::uint32_t)> videoPosition;        // sound player: timestamp + sync flag
};

// One display step: the oldest decoded picture to the display, with the
// recorder status applied, the time set, margins, deinterlacing and pacing.
class DisplayStage {
public:
    enum class Outcome {
        Empty,    // nothing queued
        Shown,    // drawn
        Skipped,  // skip count was not 0
        Hidden,   // display disabled
    };

    DisplayStage(DecodedFrameQueue& queue, MediaRing& video, VideoDisplay& display, MediaHost& host,
                 MediaClock& clock, DisplayStageLinks links);

    // Runs one step on the display worker; sleeps for pacing through the clock.
    Outcome step(std::stop_token stop);
    // Asks the next step to start from a zero balance and skip count (any thread).
    void requestPacingReset() { m_resetPacing = true; }

    std::uint64_t framesShown() const { return m_shown.load(); }
    void resetCounters() { m_shown = 0; }
    // A copy of the picture drawn last; nullopt before the first one or after
    // forgetShownPicture() (any thread).
    std::optional<ShownPicture> shownPicture() const;
    // The display was cleared: there is no picture to copy until the next one is drawn.
    void forgetShownPicture();
    const FramePacer& pacer() const { return m_pacer; }

private:
    struct Picture {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t timestampMs = 0;
        std::uint32_t intervalMs = 0;
        std::array<std::uint8_t, FrameStatusBlock::kSize> status{};
    };

    bool copyOldest(Picture& picture);
    void applyStatus(const FrameStatusBlock& status, std::stop_token stop);
    void draw(const Picture& picture);
    void keepShown(const Picture& picture);

    DecodedFrameQueue& m_queue;
    MediaRing& m_video;
    VideoDisplay& m_display;
    MediaHost& m_host;
    MediaClock& m_clock;
    DisplayStageLinks m_links;
    FramePacer m_pacer;                   // display worker only
    Deinterlacer m_deinterlacer;          // display worker only
    std::vector<std::uint8_t> m_copy;     // display worker only; kPictureBytes, swapped with slots
    mutable std::mutex m_shownMutex;
    std::vector<std::uint8_t> m_shownPixels;  // guarded by m_shownMutex; swapped with m_copy after a draw
    std::optional<Picture> m_shownPicture;    // guarded by m_shownMutex; nullopt: nothing drawn
    std::atomic<bool> m_resetPacing{false};
    std::atomic<std::uint64_t> m_shown{0};
};

} // namespace viewer
