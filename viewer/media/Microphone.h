#pragma once

#include <cstddef>

namespace viewer {

// Microphone capture: 8-bit unsigned mono PCM at 4000 samples per second,
// delivered in 800-byte buffers to whatever its creator wired up (the view
// turns them into UM_MIC_DATA).
class Microphone {
public:
    static constexpr std::size_t kBufferBytes = 800;
    static constexpr std::size_t kBuffers = 25;

    virtual ~Microphone() = default;
    // Starts (or restarts) capturing; false when the device cannot.
    virtual bool start() = 0;
    // Stops capturing; the device stays open.
    virtual void stop() = 0;
};

} // namespace viewer
