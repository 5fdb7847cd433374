#pragma once

#include "viewer/media/SoundDevice.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace viewer {

// Recorder audio: a queue of 600 slots of 200 bytes (50 ms each) played
// through the device's ten looping segments, kept within one second of the
// video being shown.
class SoundPlayer {
public:
    static constexpr std::size_t kSlots = 600;
    static constexpr std::size_t kSlotBytes = SoundDevice::kSegmentBytes;
    static constexpr std::uint32_t kSlotDurationMs = 50;
    static constexpr std::uint32_t kMaxDriftMs = 1000;
    static constexpr std::uint32_t kNoTimestamp = 0xFFFFFFFF;

    // OwnThread: a thread handles the device's notifications. Manual: the
    // caller (a test) calls handleNotification itself.
    enum class Threading { OwnThread, Manual };

    SoundPlayer(SoundDevice& device, Threading threading);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // False when the device could not be opened: no recorder audio then.
    bool ready() const { return m_ready; }

    // Recorder audio stamped with `timestampMs`; pieces of 200 bytes, the
    // whole length a multiple of 200, else dropped. May start playing.
    void audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs);
    // A successful talk reply: playing may start with the next audio.
    void allowStart();
    // Stops the buffer, rewinds it and empties the queue.
    void stopAndEmpty();
    // Display worker: timestamp of the frame being drawn; sets the sync flag.
    void setVideoPosition(std::uint32_t timestampMs);

    // Notification for segment `segment`: refills the next segment.
    void handleNotification(unsigned segment);

    std::size_t queuedSlots() const;
    bool playing() const;
    bool muted() const;
    bool startAllowed() const { return m_startAllowed.load(); }
    bool syncFlag() const { return m_sync.load(); }
    // The timestamp of the frame last drawn.
    std::uint32_t videoTimestamp() const { return m_videoTimestamp.load(); }
    std::uint32_t currentTimestamp() const;

private:
    struct Slot {
        std::uint32_t timestampMs = kNoTimestamp;
        std::uint32_t size = 0;
        std::array<std::uint8_t, kSlotBytes> data{};
    };

    std::size_t queuedLocked() const;
    bool fullLocked() const;
    void startLocked();
    void fillSegmentLocked(unsigned segment);
    void copySlotLocked(unsigned segment);
    void muteLocked();
    void restoreLocked();
    void postNotification(unsigned segment);
    void run();

    SoundDevice& m_device;
    bool m_ready = false;

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;            // guarded by m_mutex; kSlots, allocated once
    std::size_t m_read = 0;               // guarded by m_mutex
    std::size_t m_write = 0;              // guarded by m_mutex
    std::uint32_t m_current = 0;          // guarded by m_mutex
    bool m_playing = false;               // guarded by m_mutex
    bool m_muted = false;                 // guarded by m_mutex
    int m_savedVolume = 0;                // guarded by m_mutex

    std::atomic<bool> m_startAllowed{false};
    std::atomic<std::uint32_t> m_videoTimestamp{0};  // written by the display worker
    std::atomic<bool> m_sync{false};                 // written by the display worker, cleared here

    std::mutex m_notifyMutex;
    std::condition_variable m_notifyWake;            // waits on m_pendingCount or m_quit
    std::array<unsigned, 2 * SoundDevice::kSegments> m_pending{};  // guarded by m_notifyMutex; FIFO
    std::size_t m_pendingFirst = 0;                  // guarded by m_notifyMutex
    std::size_t m_pendingCount = 0;                  // guarded by m_notifyMutex
    bool m_quit = false;                             // guarded by m_notifyMutex
    std::thread m_thread;
};

} // namespace viewer
