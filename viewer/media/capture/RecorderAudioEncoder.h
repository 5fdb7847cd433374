#pragma once

#include "viewer/media/capture/FfmpegPointers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace vordel::capture {

// The recorder's audio (8-bit unsigned mono PCM, 4000 samples per second) as
// AAC for an MP4 track. AAC takes nothing below 8000 samples per second, so
// every input sample becomes two, the first half-way from the one before.
// Positions count output samples from the start of the clip.
class RecorderAudioEncoder {
public:
    static constexpr int kInputRate = 4000;
    static constexpr int kOutputRate = 8000;
    // Audio this far off the end of what was written still joins it directly.
    static constexpr std::int64_t kJitterSamples = kOutputRate / 10;

    // Receives each encoded packet (time base 1/kOutputRate); false stops the encoding.
    using PacketSink = std::function<bool(AVPacket& packet)>;

    // Null with `error` set when FFmpeg has no AAC encoder.
    static std::unique_ptr<RecorderAudioEncoder> create(std::string& error);

    // The opened encoder (its parameters describe the MP4 track).
    const AVCodecContext& context() const { return *m_context; }

    // Adds `pcm` starting at `startSample`. A gap after what was written is
    // filled with silence; audio starting more than kJitterSamples before its
    // end overlaps it and is dropped. False when the encoder or the sink failed.
    bool append(std::span<const std::uint8_t> pcm, std::int64_t startSample, const PacketSink& sink);
    // Encodes the rest (the last frame padded with silence) and drains the encoder.
    bool finish(const PacketSink& sink);

    // Output samples taken so far, silence included.
    std::int64_t samplesTaken() const { return m_position - m_firstSample; }

private:
    RecorderAudioEncoder() = default;
    bool open(std::string& error);
    bool push(float sample, const PacketSink& sink);
    bool encodeFrame(const AVFrame* frame, const PacketSink& sink);

    CodecContextPtr m_context;
    FramePtr m_frame;
    PacketPtr m_packet;
    int m_fill = 0;                 // samples in m_frame
    bool m_started = false;
    std::int64_t m_firstSample = 0;
    std::int64_t m_position = 0;    // the next sample's position
    float m_previous = 0.0F;        // the last input sample, for the half-way sample
};

} // namespace vordel::capture
