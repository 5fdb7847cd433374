/*
 * Runs one display step: it takes the oldest decoded picture out of the queue by swapping buffers,
 * applies its recorder status to the display and host, sets the margins, deinterlaces 640-wide
 * pictures when the host allows it, draws, and then sleeps or schedules skips through the
 * FramePacer. Three buffers rotate without copying: a queue slot, m_copy and m_shownPixels. Other
 * threads read only through shownPicture(), which copies out of m_shownPixels under m_shownMutex.
 */
#include "viewer/media/DisplayStage.h"

namespace viewer {

namespace {

struct Margins {
    std::uint32_t a, b, c, d;
};

// Picks one of four fixed sets by two tests: whether the picture is exactly 640 x 480, and whether
// deinterlacing is on (deinterlaceOff == 0). For example, 640 x 480 with deinterlacing gives 14,
// 2, 10, 14, and any other size without it gives 7, 1, 6, 1.
Margins marginsFor(std::uint32_t width, std::uint32_t height, std::uint8_t deinterlaceOff)
{
    const bool vga = width == 640 && height == 480;
    if (deinterlaceOff == 0)
        return vga ? Margins{14, 2, 10, 14} : Margins{6, 2, 6, 4};
    return vga ? Margins{15, 1, 10, 2} : Margins{7, 1, 6, 1};
}

constexpr std::uint32_t kDeinterlaceWidth = 640;

} // namespace

// Both pixel buffers start at DecodedFrameQueue::kPictureBytes and are never resized here; they
// only trade places with queue slots and with each other.
DisplayStage::DisplayStage(DecodedFrameQueue& queue, MediaRing& video, VideoDisplay& display, MediaHost& host,
                           MediaClock& clock, DisplayStageLinks links)
    : m_queue(queue), m_video(video), m_display(display), m_host(host), m_clock(clock), m_links(std::move(links)),
      m_deinterlacer(DecodedFrameQueue::kMaxWidth), m_copy(DecodedFrameQueue::kPictureBytes, 0),
      m_shownPixels(DecodedFrameQueue::kPictureBytes, 0)
{
}

DisplayStage::Outcome DisplayStage::step(std::stop_token stop)
{
    const std::uint64_t start = m_clock.nowMs();
    // The reset is requested from any thread through the atomic flag but carried out here, on the
    // only thread that touches m_pacer.
    if (m_resetPacing.exchange(false))
        m_pacer.reset();

    Picture picture;
    if (!copyOldest(picture))
        return Outcome::Empty;
    // The slot is already committed, so the decode worker is woken before the slow drawing and
    // pacing.
    if (m_links.slotFreed)
        m_links.slotFreed();

    // The status is applied even when the frame is skipped or the display is disabled, so the
    // division, host state and clock always follow the newest dequeued frame.
    applyStatus(*FrameStatusBlock::decode(picture.status), stop);

    Outcome outcome = Outcome::Hidden;
    if (m_pacer.takeSkip()) {
        outcome = Outcome::Skipped;
    } else if (m_host.displayEnabled()) {
        draw(picture);
        keepShown(picture);
        outcome = Outcome::Shown;
    }

    // Pacing runs only once the skip count is used up, so queued skips drain frames back to back
    // without sleeping; elapsedMs covers the copy, status and drawing.
    if (m_pacer.skipCount() == 0) {
        PacingInput input;
        input.elapsedMs = static_cast<std::int64_t>(m_clock.nowMs() - start);
        input.intervalMs = picture.intervalMs;
        input.frameRate = m_links.frameRate ? m_links.frameRate() : 0;
        input.ringRecords = m_video.count();
        input.queuedFrames = static_cast<std::uint32_t>(m_queue.count());
        m_clock.sleepMs(m_pacer.pace(input), stop);
    }
    return outcome;
}

bool DisplayStage::copyOldest(Picture& picture)
{
    auto lock = m_queue.lock();
    if (m_queue.count(lock) == 0)
        return false;
    const DecodedFrame& slot = m_queue.readSlot(lock);
    picture.width = static_cast<std::uint32_t>(slot.width);
    picture.height = static_cast<std::uint32_t>(slot.rows());
    picture.timestampMs = slot.timestampMs;
    picture.intervalMs = slot.intervalMs;
    picture.status = slot.status;
    // The display copy takes the slot's buffer and gives the slot its own:
    // the same picture as a copy, without moving 1.3 MB under the lock.
    m_queue.swapPixels(lock, m_copy);
    m_queue.commitRead(lock);
    return true;
}

void DisplayStage::applyStatus(const FrameStatusBlock& status, std::stop_token stop)
{
    // In PiP mode the division comes from the pip pair; every other mode uses the division pair.
    if (status.mode == static_cast<std::uint8_t>(RecorderMode::Pip))
        m_display.setDivisionPip(status.pip[0], status.pip[1]);
    else
        m_display.setDivision(status.division[0], status.division[1]);
    m_host.applyFrameStatus(status, stop);
    const DisplayDateTime time = m_host.toDisplayTime(status.clock);
    m_display.setTime(static_cast<std::uint32_t>(time.year), static_cast<std::uint32_t>(time.month),
                      static_cast<std::uint32_t>(time.day), static_cast<std::uint32_t>(time.hour),
                      static_cast<std::uint32_t>(time.minute), static_cast<std::uint32_t>(time.second));
}

void DisplayStage::draw(const Picture& picture)
{
    const std::uint8_t deinterlaceOff = m_host.deinterlaceOff();
    const Margins margins = marginsFor(picture.width, picture.height, deinterlaceOff);
    m_display.setMargin(margins.a, margins.b, margins.c, margins.d);
    // 640 x 3 bytes is already a multiple of 4, so the copy's rows are the deinterlacer's rows.
    if (deinterlaceOff == 0 && picture.width == kDeinterlaceWidth)
        m_deinterlacer.apply(m_copy.data(), picture.width, picture.height);
    // The sound player gets the timestamp before the picture is handed to the display.
    if (m_links.videoPosition)
        m_links.videoPosition(picture.timestampMs);
    m_display.displayVideoData(picture.width, picture.height, m_copy.data());
    // Only drawn frames count; skipped and hidden ones do not.
    ++m_shown;
}

void DisplayStage::keepShown(const Picture& picture)
{
    // The drawn buffer becomes the shown one and the old shown buffer the next
    // display copy: a swap of pointers, no copy per frame.
    std::lock_guard lock(m_shownMutex);
    m_copy.swap(m_shownPixels);
    m_shownPicture = picture;
}

std::optional<ShownPicture> DisplayStage::shownPicture() const
{
    std::lock_guard lock(m_shownMutex);
    if (!m_shownPicture)
        return std::nullopt;
    ShownPicture shown;
    shown.width = m_shownPicture->width;
    shown.height = m_shownPicture->height;
    shown.status = m_shownPicture->status;
    // Only width x height x 3 bytes are copied out, not the whole buffer; for example, 640 x 480
    // gives 921,600 bytes.
    const std::size_t bytes = std::size_t{shown.width} * shown.height * 3;
    shown.pixels.assign(m_shownPixels.begin(), m_shownPixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    return shown;
}

void DisplayStage::forgetShownPicture()
{
    std::lock_guard lock(m_shownMutex);
    // Only the picture record is dropped; m_shownPixels keeps its buffer for the next swap in
    // keepShown().
    m_shownPicture.reset();
}

} // namespace viewer
