#include "dvrsim/video/ToneGenerator.h"

#include <cmath>
#include <numbers>

#include "common/ByteWriter.h"

namespace dvrsim {

ToneGenerator::ToneGenerator(std::uint32_t frequencyHz, std::uint8_t amplitude)
    : m_frequencyHz(frequencyHz), m_amplitude(amplitude > 127 ? 127 : amplitude)
{
}

std::vector<std::uint8_t> ToneGenerator::next(std::size_t chunkBytes)
{
    std::size_t count = chunkBytes - chunkBytes % kAudioSlotBytes;
    if (count == 0)
        count = kAudioSlotBytes;
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The phase is taken within one second of samples, so an integral
        // frequency repeats exactly and never drifts however long it runs.
        const auto inSecond = static_cast<double>((m_position + i) % kAudioSampleRate);
        const double phase = 2.0 * std::numbers::pi * m_frequencyHz * inSecond / kAudioSampleRate;
        out[i] = static_cast<std::uint8_t>(128 + std::lround(m_amplitude * std::sin(phase)));
    }
    m_position += count;
    return out;
}

std::vector<std::uint8_t> encodeAudioHeader(std::uint32_t byteCount, std::uint32_t timestampMs)
{
    vordel::ByteWriter writer(16);
    writer.u32(0, 1).u32(4, byteCount).u32(8, timestampMs);
    return writer.take();
}

} // namespace dvrsim
