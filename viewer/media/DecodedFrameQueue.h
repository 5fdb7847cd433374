#pragma once

#include "viewer/session/FrameStatusBlock.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace viewer {

// One decoded picture with what the display step needs about it.
struct DecodedFrame {
    std::uint32_t timestampMs = 0;
    std::uint32_t intervalMs = 0;
    std::uint32_t keyFrame = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;              // negative: rows top-down, as in a bitmap header
    std::vector<std::uint8_t> pixels;     // kPictureBytes, 3 bytes per pixel (blue, green, red)
    std::array<std::uint8_t, FrameStatusBlock::kSize> status{};

    std::size_t rows() const { return static_cast<std::size_t>(height < 0 ? -height : height); }
    std::size_t pictureBytes() const { return static_cast<std::size_t>(width) * rows() * 3; }
};

// Three decoded pictures between the decode and display workers. Every slot
// accessor takes the caller's lock as proof that the queue's mutex is held.
class DecodedFrameQueue {
public:
    static constexpr std::size_t kSlots = 3;
    static constexpr std::size_t kMaxWidth = 720;
    static constexpr std::size_t kMaxHeight = 600;
    static constexpr std::size_t kPictureBytes = kMaxWidth * kMaxHeight * 3;  // 1296000
    using Lock = std::unique_lock<std::mutex>;

    DecodedFrameQueue();
    DecodedFrameQueue(const DecodedFrameQueue&) = delete;
    DecodedFrameQueue& operator=(const DecodedFrameQueue&) = delete;

    // Locks the queue's mutex.
    Lock lock();
    std::size_t count(const Lock& held) const;
    bool full(const Lock& held) const { return count(held) == kSlots; }
    // The slot the next decoded picture goes into.
    DecodedFrame& writeSlot(const Lock& held);
    // Publishes the write slot: write index advances modulo 3, count up.
    void commitWrite(const Lock& held);
    // The oldest decoded picture; only when count() > 0.
    const DecodedFrame& readSlot(const Lock& held) const;
    // Exchanges the read slot's pixel buffer with `buffer` (same size): the
    // caller gets the picture, the slot a buffer the next decode overwrites.
    void swapPixels(const Lock& held, std::vector<std::uint8_t>& buffer);
    // Frees the read slot: read index advances modulo 3, count down.
    void commitRead(const Lock& held);

    // Locks and empties the queue.
    void clear();
    // Locks and counts.
    std::size_t count();

private:
    std::mutex m_mutex;
    std::size_t m_read = 0;                      // guarded by m_mutex
    std::size_t m_write = 0;                     // guarded by m_mutex
    std::size_t m_count = 0;                     // guarded by m_mutex
    std::array<DecodedFrame, kSlots> m_slots;    // guarded by m_mutex
};

} // namespace viewer
