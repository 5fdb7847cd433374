/*
 * Wraps FFmpeg's H.264 decoder so that one call takes one access unit and returns the last picture
 * it yields as packed BGR24 bytes. create() builds the object and open() sets up the codec, packet
 * and frames. decode() copies the input into a padded buffer, sends it, drains every ready frame
 * into m_picture, and hands that picture to convert(). convert() scales it into a padded BGR24
 * frame and copies the rows tightly into the caller's buffer. The scaler context and the padded
 * frame persist across calls and are rebuilt only when the picture's size or source format
 * changes.
 */
#include "libs/H264DecodeLib/H264Decoder.h"

#include <cstring>

namespace h264decode {

namespace {
// Starting size of the input copy (1 MiB); decode grows it for larger access units and never
// shrinks it.
constexpr std::size_t kInitialInput = 1048576;
constexpr int kSwsFlags = SWS_BILINEAR;
}

std::unique_ptr<H264Decoder> H264Decoder::create()
{
    std::unique_ptr<H264Decoder> decoder(new H264Decoder());
    // When open() fails at any step the unique_ptr frees the partly built object and the caller
    // gets null.
    if (!decoder->open())
        return nullptr;
    return decoder;
}

bool H264Decoder::open()
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        return false;
    m_context.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    m_picture.reset(av_frame_alloc());
    m_converted.reset(av_frame_alloc());
    // Handles allocated before a failure are freed by their deleters when the object is destroyed.
    if (!m_context || !m_packet || !m_frame || !m_picture || !m_converted)
        return false;
    // One access unit in, its picture out: no frame threads, no reordering delay.
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_context->thread_count = 1;
    m_context->thread_type = 0;
    if (avcodec_open2(m_context.get(), codec, nullptr) < 0)
        return false;
    // FFmpeg's parsers may read up to AV_INPUT_BUFFER_PADDING_SIZE bytes past the data, and those
    // bytes must be zero.
    m_input.assign(kInitialInput + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    return true;
}

bool H264Decoder::decode(const std::uint8_t* input, std::size_t length, std::uint8_t* output, std::size_t capacity,
                         std::uint32_t& width, std::uint32_t& height)
{
    // The upper bound keeps length plus padding within an int, because AVPacket::size is an int.
    if (!input || !output || length == 0 || length > static_cast<std::size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return false;
    if (m_input.size() < length + AV_INPUT_BUFFER_PADDING_SIZE)
        m_input.resize(length + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(m_input.data(), input, length);
    std::memset(m_input.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);

    // The packet has no buffer reference, so avcodec_send_packet makes its own copy of the bytes
    // and m_input can be overwritten on the next call.
    av_packet_unref(m_packet.get());
    m_packet->data = m_input.data();
    m_packet->size = static_cast<int>(length);
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());
    // Cleared so the packet keeps no pointer into m_input after the send.
    m_packet->data = nullptr;
    m_packet->size = 0;

    bool got = false;
    // Cleared before draining so that a picture from an earlier call is never converted again.
    av_frame_unref(m_picture.get());
    // Drains every frame that is ready and keeps only the last; if two come out, the second one is
    // converted.
    for (;;) {
        const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
        if (received < 0)
            break;  // EAGAIN / EOF: no more pictures; other errors: none from this unit
        av_frame_unref(m_picture.get());
        av_frame_move_ref(m_picture.get(), m_frame.get());
        got = true;
    }
    // A send error fails the call only when it is not EAGAIN and no picture came out; a picture
    // drained despite the error is still converted.
    if (sent < 0 && sent != AVERROR(EAGAIN) && !got)
        return false;
    return got && convert(output, capacity, width, height);
}

bool H264Decoder::convert(std::uint8_t* output, std::size_t capacity, std::uint32_t& width, std::uint32_t& height)
{
    const AVFrame* picture = m_picture.get();
    if (picture->width <= 0 || picture->height <= 0)
        return false;
    // Output is packed with no row padding; for example, 1920x1080 needs rowBytes 5760 and 6220800
    // bytes of capacity.
    const std::size_t rowBytes = static_cast<std::size_t>(picture->width) * 3;
    if (rowBytes * static_cast<std::size_t>(picture->height) > capacity)
        return false;
    // The old context is released into the call because sws_getCachedContext either reuses it or
    // frees it and returns a new one. reset() then owns whatever comes back, including null.
    SwsContext* sws = sws_getCachedContext(m_sws.release(), picture->width, picture->height,
                                           static_cast<AVPixelFormat>(picture->format), picture->width,
                                           picture->height, AV_PIX_FMT_BGR24, kSwsFlags, nullptr, nullptr, nullptr);
    m_sws.reset(sws);
    if (!sws || !prepareConverted(picture->width, picture->height))
        return false;
    // swscale writes whole vector blocks, so a row of an odd width runs past
    // width x 3: convert into our own padded frame, then copy the exact rows.
    AVFrame* converted = m_converted.get();
    const int rows = sws_scale(sws, picture->data, picture->linesize, 0, picture->height, converted->data,
                               converted->linesize);
    // Fewer converted rows than the picture's height counts as failure.
    if (rows != picture->height)
        return false;
    // Only rowBytes of each padded line are copied, so row y begins at y x rowBytes in the output.
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(output + static_cast<std::size_t>(y) * rowBytes,
                    converted->data[0] + static_cast<std::ptrdiff_t>(y) * converted->linesize[0], rowBytes);
    width = static_cast<std::uint32_t>(picture->width);
    height = static_cast<std::uint32_t>(picture->height);
    return true;
}

bool H264Decoder::prepareConverted(int width, int height)
{
    AVFrame* converted = m_converted.get();
    // Kept while the size matches; the format is always BGR24, so size alone decides.
    if (converted->data[0] && converted->width == width && converted->height == height)
        return true;
    av_frame_unref(converted);
    converted->format = AV_PIX_FMT_BGR24;
    converted->width = width;
    converted->height = height;
    // Alignment 0 lets FFmpeg pad each row for the widest vector unit it uses.
    return av_frame_get_buffer(converted, 0) >= 0;
}

void H264Decoder::flush()
{
    // Only the codec's state is reset; the scaler context and the padded frame are kept.
    avcodec_flush_buffers(m_context.get());
}

} // namespace h264decode
