#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace viewer {

// A looping output buffer of ten 200-byte segments of 8-bit unsigned mono
// PCM at 4000 samples per second. The device reports a notification for
// segment i when its play position passes byte 66 of that segment.
class SoundDevice {
public:
    static constexpr std::size_t kSegmentBytes = 200;
    static constexpr std::size_t kSegments = 10;
    static constexpr std::size_t kBufferBytes = kSegmentBytes * kSegments;
    static constexpr std::size_t kNotifyOffset = 66;
    static constexpr int kVolumeMuted = -10000;  // hundredths of a decibel
    using Notify = std::function<void(unsigned segment)>;

    virtual ~SoundDevice() = default;

    // Prepares the buffer and its notifications; false leaves the viewer without
    // recorder audio. `notify` may be called from any thread, never re-entrantly.
    virtual bool open(Notify notify) = 0;
    // Copies 200 bytes into segment `index` (0 to 9).
    virtual void writeSegment(unsigned index, std::span<const std::uint8_t> bytes) = 0;
    // Play position back to byte 0.
    virtual void rewind() = 0;
    // Starts playing the buffer in a loop.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Volume in hundredths of a decibel: 0 full, kVolumeMuted silent.
    virtual int volume() const = 0;
    virtual void setVolume(int hundredthsDb) = 0;
};

} // namespace viewer
