/*
 * Encodes one picture whose pixels are stored blue, green, red into an in-memory PNG file with
 * FFmpeg. The input is checked, an RGB24 encoder and frame are set up, and each row is copied into
 * the frame with its first and third bytes swapped. A single send and receive then yields the
 * whole file, and every failure returns an empty vector with the caller's error string set.
 */
#include "viewer/media/capture/PngEncoder.h"

#include "viewer/media/capture/FfmpegPointers.h"

namespace vordel::capture {

std::vector<std::uint8_t> encodePng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> pixels,
                                    std::string& error)
{
    const std::size_t rowBytes = std::size_t{width} * 3;
    // Both sides are capped at 16384, so rowBytes * height stays small and the int casts below
    // hold; for example, 640 x 480 needs at least 921600 bytes.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || pixels.size() < rowBytes * height) {
        error = "no picture";
        return {};
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (codec == nullptr) {
        error = "no PNG encoder";
        return {};
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    if (!context || !frame || !packet) {
        error = "out of memory";
        return {};
    }
    context->width = static_cast<int>(width);
    context->height = static_cast<int>(height);
    context->pix_fmt = AV_PIX_FMT_RGB24;
    context->time_base = {1, 25};
    int result = avcodec_open2(context.get(), codec, nullptr);
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = context->width;
    frame->height = context->height;
    if (result >= 0)
        result = av_frame_get_buffer(frame.get(), 0);
    if (result < 0) {
        error = ffmpegError(result);
        return {};
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.data() + y * rowBytes;
        // The frame's linesize can be larger than width * 3 because of padding, so each output row
        // is placed by linesize rather than by rowBytes.
        std::uint8_t* out = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            out[x] = in[x + 2];
            out[x + 1] = in[x + 1];
            out[x + 2] = in[x];
        }
    }
    result = avcodec_send_frame(context.get(), frame.get());
    if (result >= 0)
        result = avcodec_receive_packet(context.get(), packet.get());
    if (result < 0) {
        error = ffmpegError(result);
        return {};
    }
    return {packet->data, packet->data + packet->size};
}

} // namespace vordel::capture
