#pragma once

// Recorder audio for two-way talk: 8-bit unsigned mono PCM at 4000 samples per
// second (silence 128), a continuous sine tone (500 Hz by default, so one
// period is 8 samples). Chunks are whole multiples of the 200-byte (50 ms)
// audio slot; the phase carries over from chunk to chunk.

#include <cstdint>
#include <vector>

namespace dvrsim {

inline constexpr std::uint32_t kAudioSampleRate = 4000;
inline constexpr std::size_t kAudioSlotBytes = 200;

class ToneGenerator {
public:
    explicit ToneGenerator(std::uint32_t frequencyHz = 500, std::uint8_t amplitude = 100);

    // The next chunk: chunkBytes rounded down to a multiple of 200, at least 200.
    std::vector<std::uint8_t> next(std::size_t chunkBytes);
    // Samples produced so far.
    std::uint64_t position() const { return m_position; }

private:
    std::uint32_t m_frequencyHz;
    std::uint8_t m_amplitude;
    std::uint64_t m_position = 0;
};

// The 16-byte audio header (packet 99) that precedes each bulk 99: u32 1 at 0,
// u32 byte count at 4, u32 timestamp at 8, u32 0 at 12.
std::vector<std::uint8_t> encodeAudioHeader(std::uint32_t byteCount, std::uint32_t timestampMs);

} // namespace dvrsim
