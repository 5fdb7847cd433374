/*
 * Queues recorder audio in 50 ms slots and feeds them to a looping ten-segment sound device.
 * audioIn fills the slot queue and may start playback. Each device notification goes through a
 * small pending queue to the "sound" thread, or is handled directly in Manual mode, and refills
 * the segment after the one playing. After the display worker sets the sync flag, the next refill
 * drops slots more than a second behind the shown frame and mutes rather than play slots more than
 * a second ahead. m_mutex guards the slots and device calls; m_notifyMutex guards only the pending
 * queue.
 */
#include "viewer/media/SoundPlayer.h"

#include "platform/ThreadName.h"

#include <algorithm>

namespace viewer {

SoundPlayer::SoundPlayer(SoundDevice& device, Threading threading) : m_device(device), m_slots(kSlots)
{
    // In Manual mode the device's notifications are discarded, so only explicit handleNotification
    // calls refill segments.
    const SoundDevice::Notify notify = threading == Threading::OwnThread
        ? SoundDevice::Notify([this](unsigned segment) { postNotification(segment); })
        : SoundDevice::Notify([](unsigned) {});
    m_ready = m_device.open(notify);
    if (!m_ready)
        return;
    // The volume at open is what restoreLocked returns to after muting.
    m_savedVolume = m_device.volume();
    if (threading == Threading::OwnThread)
        m_thread = std::thread([this] { run(); });
}

SoundPlayer::~SoundPlayer()
{
    {
        std::lock_guard lock(m_notifyMutex);
        // Set under the notify mutex so run cannot miss the wake-up between its predicate check
        // and its wait.
        m_quit = true;
    }
    m_notifyWake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    if (m_ready)
        m_device.stop();
}

void SoundPlayer::audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs)
{
    // 600 bytes stamped 1000 become slots stamped 1000, 1050 and 1100; 500 bytes are dropped
    // entirely.
    if (!m_ready || timestampMs == kNoTimestamp || bytes.empty() || bytes.size() % kSlotBytes != 0)
        return;
    std::lock_guard lock(m_mutex);
    for (std::size_t piece = 0; piece * kSlotBytes < bytes.size(); ++piece) {
        if (fullLocked())
            break;  // the rest is dropped
        Slot& slot = m_slots[m_write];
        slot.timestampMs = timestampMs + static_cast<std::uint32_t>(piece) * kSlotDurationMs;
        slot.size = kSlotBytes;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(piece * kSlotBytes), kSlotBytes, slot.data.begin());
        m_write = (m_write + 1) % kSlots;
    }
    if (m_startAllowed && !m_playing)
        startLocked();
}

void SoundPlayer::allowStart()
{
    m_startAllowed = true;
}

void SoundPlayer::stopAndEmpty()
{
    if (!m_ready)
        return;
    std::lock_guard lock(m_mutex);
    m_device.stop();
    m_device.rewind();
    m_read = 0;
    m_write = 0;
    m_playing = false;
}

void SoundPlayer::setVideoPosition(std::uint32_t timestampMs)
{
    m_videoTimestamp = timestampMs;
    m_sync = true;
}

void SoundPlayer::handleNotification(unsigned segment)
{
    if (segment >= SoundDevice::kSegments)
        return;
    std::lock_guard lock(m_mutex);
    if (!m_playing)
        return;
    if (queuedLocked() == 0) {
        muteLocked();
        return;
    }
    // The notification means segment `segment` is playing, so the following one is refilled: a
    // notification for 9 refills 0.
    fillSegmentLocked((segment + 1) % SoundDevice::kSegments);
}

void SoundPlayer::fillSegmentLocked(unsigned segment)
{
    if (!m_sync) {
        restoreLocked();
        copySlotLocked(segment);
        return;
    }
    // Timestamps are unsigned 32-bit milliseconds.
    const std::uint32_t video = m_videoTimestamp;
    while (queuedLocked() > 0) {
        const std::uint32_t slot = m_slots[m_read].timestampMs;
        // With video at 5000, a slot stamped 3900 (1100 behind) is skipped and one stamped 4000
        // (exactly 1000 behind) is kept; slot < video is tested first so the unsigned subtraction
        // cannot wrap.
        if (!(slot < video && video - slot > kMaxDriftMs))
            break;
        m_read = (m_read + 1) % kSlots;  // too far behind the video
    }
    if (queuedLocked() == 0) {
        muteLocked();
        return;
    }
    const std::uint32_t slot = m_slots[m_read].timestampMs;
    // Nothing is consumed and m_sync stays set, so the same checks repeat at each notification
    // until the video catches up.
    if (slot > video && slot - video > kMaxDriftMs) {
        muteLocked();  // too far ahead: wait for the video
        return;
    }
    restoreLocked();
    copySlotLocked(segment);
    m_sync = false;
}

void SoundPlayer::copySlotLocked(unsigned segment)
{
    const Slot& slot = m_slots[m_read];
    m_device.writeSegment(segment, slot.data);
    m_current = slot.timestampMs;
    m_read = (m_read + 1) % kSlots;
}

void SoundPlayer::startLocked()
{
    if (queuedLocked() == 0)
        return;
    m_current = m_slots[m_read].timestampMs;
    m_device.rewind();
    copySlotLocked(0);
    m_device.play();
    m_playing = true;
}

void SoundPlayer::muteLocked()
{
    if (m_muted)
        return;
    m_device.setVolume(SoundDevice::kVolumeMuted);
    m_muted = true;
}

void SoundPlayer::restoreLocked()
{
    if (!m_muted)
        return;
    m_device.setVolume(m_savedVolume);
    m_muted = false;
}

std::size_t SoundPlayer::queuedLocked() const
{
    // Slots from read to write modulo 600: write 2 and read 598 give 4.
    return (m_write + kSlots - m_read) % kSlots;
}

bool SoundPlayer::fullLocked() const
{
    // One slot always stays empty so a full queue differs from an empty one; at most 599 slots are
    // queued.
    return (m_write + 1) % kSlots == m_read;
}

std::size_t SoundPlayer::queuedSlots() const
{
    std::lock_guard lock(m_mutex);
    return queuedLocked();
}

bool SoundPlayer::playing() const
{
    std::lock_guard lock(m_mutex);
    return m_playing;
}

bool SoundPlayer::muted() const
{
    std::lock_guard lock(m_mutex);
    return m_muted;
}

std::uint32_t SoundPlayer::currentTimestamp() const
{
    std::lock_guard lock(m_mutex);
    return m_current;
}

void SoundPlayer::postNotification(unsigned segment)
{
    if (segment >= SoundDevice::kSegments)
        return;
    {
        std::lock_guard lock(m_notifyMutex);
        // A thread that falls this far behind only needs the latest notifications.
        if (m_pendingCount == m_pending.size()) {
            m_pendingFirst = (m_pendingFirst + 1) % m_pending.size();
            --m_pendingCount;
        }
        m_pending[(m_pendingFirst + m_pendingCount) % m_pending.size()] = segment;
        ++m_pendingCount;
    }
    m_notifyWake.notify_one();
}

void SoundPlayer::run()
{
    platform::setCurrentThreadName("sound");
    for (;;) {
        unsigned segment = 0;
        {
            std::unique_lock lock(m_notifyMutex);
            m_notifyWake.wait(lock, [this] { return m_quit || m_pendingCount > 0; });
            if (m_quit)
                return;
            segment = m_pending[m_pendingFirst];
            m_pendingFirst = (m_pendingFirst + 1) % m_pending.size();
            --m_pendingCount;
        }
        // Runs after m_notifyMutex is released, so postNotification, which needs only that lock,
        // is never held up by a refill under m_mutex.
        handleNotification(segment);
    }
}

} // namespace viewer
