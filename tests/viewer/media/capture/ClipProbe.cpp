/*
 * Opens a media file with FFmpeg's libavformat and reports what tests need to know about a
 * recorded clip: stream counts, the size and duration of the last video stream, the millisecond
 * time of each of its packets, and the audio packet count and end time. The first packet of that
 * video stream is also checked for the key flag and for whether it decodes in a fresh decoder with
 * no earlier packets. opened is set only once both the open and the stream-info read succeed.
 */
#include "tests/viewer/media/capture/ClipProbe.h"

#include "viewer/media/capture/FfmpegPointers.h"

namespace vordel::capture::test {

namespace {

struct InputFree {
    // avformat_close_input takes a pointer to the pointer, so the deleter passes the address of
    // its own copy.
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

std::int64_t toMs(std::int64_t value, AVRational timeBase)
{
    // Rescales to a 1/1000 time base, rounding to nearest: 3003 at 1/90000 is 33.37 and gives 33.
    return av_rescale_q(value, timeBase, AVRational{1, 1000});
}

// Feeds one packet to a new low-delay decoder and drains it; a frame comes back only if the packet
// decodes without any earlier ones, and its width must also match the stream's.
bool decodesAlone(const AVStream& stream, AVPacket& packet)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    CodecContextPtr context(avcodec_alloc_context3(codec));
    FramePtr frame(av_frame_alloc());
    if (!codec || !context || !frame || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return false;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || avcodec_send_packet(context.get(), &packet) < 0)
        return false;
    // A null packet starts draining, so the decoder hands over the frame it holds instead of
    // waiting for more input.
    avcodec_send_packet(context.get(), nullptr);
    return avcodec_receive_frame(context.get(), frame.get()) == 0 && frame->width == stream.codecpar->width;
}

} // namespace

ProbedClip probeClip(const std::filesystem::path& path)
{
    ProbedClip probed;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        return probed;
    std::unique_ptr<AVFormatContext, InputFree> input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return probed;
    probed.opened = true;
    // Only the last video stream found is tracked; packets of other video streams are not counted
    // anywhere.
    int videoIndex = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++probed.videoStreams;
            videoIndex = static_cast<int>(i);
            probed.width = stream->codecpar->width;
            probed.height = stream->codecpar->height;
            probed.videoDurationMs = toMs(stream->duration, stream->time_base);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++probed.audioStreams;
        }
    }
    PacketPtr packet(av_packet_alloc());
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const AVStream& stream = *input->streams[packet->stream_index];
        if (packet->stream_index == videoIndex) {
            // Only the stream's first packet, seen while no times have been collected yet, is
            // tested for the key flag and standalone decoding.
            if (probed.videoPtsMs.empty()) {
                probed.firstVideoPacketKey = (packet->flags & AV_PKT_FLAG_KEY) != 0;
                probed.firstPictureDecodes = decodesAlone(stream, *packet);
            }
            probed.videoPtsMs.push_back(toMs(packet->pts, stream.time_base));
        } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++probed.audioPackets;
            // The end is the latest pts + duration over all audio packets, not the end of the last
            // one read.
            probed.audioEndMs = std::max(probed.audioEndMs, toMs(packet->pts + packet->duration, stream.time_base));
        }
        // Each packet is released before the next read reuses the same packet.
        av_packet_unref(packet.get());
    }
    return probed;
}

} // namespace vordel::capture::test
