/*
 * Turns the recorder's 8-bit mono audio, 4000 samples per second, into AAC packets at 8000 samples
 * per second. create opens the encoder, and append converts and doubles the input bytes, placing
 * them against the running output position and filling gaps with silence. push collects samples
 * into one reusable frame and hands each full frame to encodeFrame, which passes every packet to
 * the caller's sink. finish must come last: it pads the open frame and drains the encoder.
 */
#include "viewer/media/capture/RecorderAudioEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace vordel::capture {

namespace {
constexpr std::int64_t kBitRate = 24000;
}

std::unique_ptr<RecorderAudioEncoder> RecorderAudioEncoder::create(std::string& error)
{
    std::unique_ptr<RecorderAudioEncoder> encoder(new RecorderAudioEncoder());
    if (!encoder->open(error))
        return nullptr;
    return encoder;
}

bool RecorderAudioEncoder::open(std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) {
        error = "no AAC encoder";
        return false;
    }
    m_context.reset(avcodec_alloc_context3(codec));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_context || !m_frame || !m_packet) {
        error = "out of memory";
        return false;
    }
    m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_context->sample_rate = kOutputRate;
    m_context->bit_rate = kBitRate;
    m_context->time_base = {1, kOutputRate};
    av_channel_layout_default(&m_context->ch_layout, 1);
    // MP4 keeps the decoder configuration in the track header.
    m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(m_context.get(), codec, nullptr);
    if (result >= 0) {
        m_frame->format = m_context->sample_fmt;
        m_frame->sample_rate = kOutputRate;
        m_frame->nb_samples = m_context->frame_size;
        result = av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
    }
    if (result >= 0)
        result = av_frame_get_buffer(m_frame.get(), 0);
    if (result < 0) {
        error = ffmpegError(result);
        return false;
    }
    return true;
}

bool RecorderAudioEncoder::append(std::span<const std::uint8_t> pcm, std::int64_t startSample, const PacketSink& sink)
{
    if (pcm.empty())
        return true;
    // The first call fixes the clip's start, so samplesTaken counts from there rather than from
    // zero.
    if (!m_started) {
        m_started = true;
        m_firstSample = startSample;
        m_position = startSample;
    }
    // With kJitterSamples at 800 and the position at 16000, audio starting before 15200 is
    // dropped. Audio starting anywhere from 15200 to 16800 is appended right at 16000. A start of
    // 17000 is first padded with 1000 silent samples.
    if (startSample < m_position - kJitterSamples)
        return true;
    if (startSample > m_position + kJitterSamples) {
        while (m_position < startSample) {
            if (!push(0.0F, sink))
                return false;
        }
        // After silence the half-way sample must start from zero, not from the audio before the
        // gap.
        m_previous = 0.0F;
    }
    for (const std::uint8_t byte : pcm) {
        // Byte 192 maps to 0.5; with a previous sample of 0 the loop pushes 0.25 and then 0.5.
        const float sample = (static_cast<float>(byte) - 128.0F) / 128.0F;
        if (!push((m_previous + sample) / 2.0F, sink) || !push(sample, sink))
            return false;
        m_previous = sample;
    }
    return true;
}

bool RecorderAudioEncoder::push(float sample, const PacketSink& sink)
{
    if (m_fill == 0) {
        // The encoder may still reference the buffer of the frame sent last, so a writable buffer
        // is secured before each frame's first sample is stored. The frame's pts is that sample's
        // output position.
        if (av_frame_make_writable(m_frame.get()) < 0)
            return false;
        m_frame->pts = m_position;
    }
    reinterpret_cast<float*>(m_frame->data[0])[m_fill++] = sample;
    ++m_position;
    if (m_fill < m_frame->nb_samples)
        return true;
    m_fill = 0;
    return encodeFrame(m_frame.get(), sink);
}

bool RecorderAudioEncoder::finish(const PacketSink& sink)
{
    while (m_fill != 0) {
        if (!push(0.0F, sink))
            return false;
    }
    // A null frame starts the encoder draining, and the loop in encodeFrame then ends at
    // AVERROR_EOF.
    return encodeFrame(nullptr, sink);
}

bool RecorderAudioEncoder::encodeFrame(const AVFrame* frame, const PacketSink& sink)
{
    if (avcodec_send_frame(m_context.get(), frame) < 0)
        return false;
    for (;;) {
        const int result = avcodec_receive_packet(m_context.get(), m_packet.get());
        // EAGAIN means the encoder needs more input and EOF means it is fully drained; neither
        // counts as a failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        const bool taken = sink(*m_packet);
        av_packet_unref(m_packet.get());
        if (!taken)
            return false;
    }
}

} // namespace vordel::capture
