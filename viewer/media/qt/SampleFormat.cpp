/*
 * Converts single 8-bit unsigned samples to and from one frame of a QAudioFormat by re-centring on
 * zero and scaling to each sample format's range.
 */
#include "viewer/media/qt/SampleFormat.h"

#include <algorithm>
#include <cstring>

namespace viewer::qt {

QAudioFormat pcm8Mono4000()
{
    QAudioFormat format;
    format.setSampleRate(4000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    return format;
}

int writeFrame(const QAudioFormat& format, std::uint8_t sample, char* out)
{
    const int centred = static_cast<int>(sample) - 128;
    const int channels = format.channelCount();
    const int width = format.bytesPerSample();
    for (int c = 0; c < channels; ++c) {
        char* p = out + c * width;
        switch (format.sampleFormat()) {
        case QAudioFormat::UInt8: *reinterpret_cast<std::uint8_t*>(p) = sample; break;
        case QAudioFormat::Int16: {
            // Shifting by 8 bits for Int16 and 24 for Int32 maps 255 to 32512 or 2130706432, and
            // maps 0 to the type's minimum.
            const auto v = static_cast<std::int16_t>(centred * 256);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case QAudioFormat::Int32: {
            const auto v = static_cast<std::int32_t>(centred * 16777216);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case QAudioFormat::Float: {
            const float v = static_cast<float>(centred) / 128.0f;
            std::memcpy(p, &v, sizeof v);
            break;
        }
        // Unknown formats get zero bytes in every channel.
        default: std::memset(p, 0, static_cast<std::size_t>(width)); break;
        }
    }
    return format.bytesPerFrame();
}

std::uint8_t readFrame(const QAudioFormat& format, const char* frame)
{
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8: return *reinterpret_cast<const std::uint8_t*>(frame);
    case QAudioFormat::Int16: {
        std::int16_t v;
        std::memcpy(&v, frame, sizeof v);
        // The arithmetic shift keeps only the top byte, so -32768 reads as 0 and 32767 as 255.
        return static_cast<std::uint8_t>((v >> 8) + 128);
    }
    case QAudioFormat::Int32: {
        std::int32_t v;
        std::memcpy(&v, frame, sizeof v);
        return static_cast<std::uint8_t>((v >> 24) + 128);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, frame, sizeof v);
        // The clamp holds 1.0, which maps to 256, and any out-of-range float within 0..255.
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v * 128.0f) + 128, 0, 255));
    }
    // Unknown formats read as silence.
    default: return 128;
    }
}

} // namespace viewer::qt
