/*
 * Wraps libx264 through libavcodec. open() configures a single-threaded, constant-rate,
 * baseline-profile encoder with a fixed key-frame interval and allocates one reusable picture.
 * encode() copies a packed YUV 4:2:0 image into that picture, sends it, and appends every packet
 * the encoder returns to the caller's buffer. Failures are reported as text rather than thrown.
 */
#include "dvrsim/video/H264Encoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

namespace dvrsim {
namespace {

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Copies a tightly packed source plane, whose row stride equals `width`, into a destination whose
// stride may be wider for alignment.
void copyPlane(std::uint8_t* dst, int dstStride, const std::uint8_t* src, int width, int height)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(row) * dstStride, src + static_cast<std::ptrdiff_t>(row) * width,
                    static_cast<std::size_t>(width));
}

} // namespace

void H264Encoder::ContextDeleter::operator()(AVCodecContext* c) const
{
    // libav's free functions take the pointer's address so they can null it; the deleter passes a
    // local copy.
    avcodec_free_context(&c);
}

void H264Encoder::FrameDeleter::operator()(AVFrame* f) const
{
    av_frame_free(&f);
}

void H264Encoder::PacketDeleter::operator()(AVPacket* p) const
{
    av_packet_free(&p);
}

H264Encoder::~H264Encoder() = default;

std::unique_ptr<H264Encoder> H264Encoder::open(const Settings& settings, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        error = "the libx264 encoder is not available";
        return nullptr;
    }
    // If a later step fails, the early returns let the unique_ptrs free whatever was already
    // allocated.
    std::unique_ptr<H264Encoder> encoder(new H264Encoder());
    encoder->m_context.reset(avcodec_alloc_context3(codec));
    encoder->m_frame.reset(av_frame_alloc());
    encoder->m_packet.reset(av_packet_alloc());
    if (!encoder->m_context || !encoder->m_frame || !encoder->m_packet) {
        error = "out of memory";
        return nullptr;
    }
    AVCodecContext* c = encoder->m_context.get();
    c->width = settings.width;
    c->height = settings.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // With a time base of one frame period, the pts counter in encode() counts pictures.
    c->time_base = AVRational{1, settings.frameRate};
    c->framerate = AVRational{settings.frameRate, 1};
    // Setting the minimum and the maximum GOP to the same value fixes the key-frame spacing at
    // keyInterval pictures.
    c->gop_size = settings.keyInterval;
    c->keyint_min = settings.keyInterval;
    c->max_b_frames = 0;
    c->thread_count = 1;  // the simulator keeps to one core
    const std::int64_t bitRate = static_cast<std::int64_t>(settings.bitRateKbps) * 1000;
    c->bit_rate = bitRate;
    c->rc_max_rate = bitRate;
    // Half a second of buffer keeps key frames well inside the viewer's 256 KB ring.
    c->rc_buffer_size = static_cast<int>(bitRate / 2);
    av_opt_set(c->priv_data, "preset", settings.preset.c_str(), 0);
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    av_opt_set(c->priv_data, "profile", "baseline", 0);
    av_opt_set_int(c->priv_data, "forced-idr", 1, 0);
    // No scene-cut key frames: key frames come on the interval or on request.
    av_opt_set(c->priv_data, "x264-params", "scenecut=0:repeat-headers=1:log=-1", 0);

    const int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
        error = "cannot open libx264: " + avError(rc);
        return nullptr;
    }
    AVFrame* f = encoder->m_frame.get();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = settings.width;
    f->height = settings.height;
    // Allocates plane buffers with libav's default alignment, so the linesizes may exceed the
    // width.
    const int frc = av_frame_get_buffer(f, 0);
    if (frc < 0) {
        error = "cannot allocate the encoder picture: " + avError(frc);
        return nullptr;
    }
    return encoder;
}

H264Encoder::Result H264Encoder::encode(const YuvImage& picture, bool forceKeyFrame, std::vector<std::uint8_t>& out)
{
    Result result;
    AVCodecContext* c = m_context.get();
    AVFrame* f = m_frame.get();
    // The plane copies below trust these dimensions, so any other size is refused before anything
    // is written.
    if (picture.width() != c->width || picture.height() != c->height) {
        result.error = "picture size differs from the encoder's";
        return result;
    }
    // Before the buffer is overwritten, it gets its own copy if the encoder still holds a
    // reference to the previous picture.
    int rc = av_frame_make_writable(f);
    if (rc < 0) {
        result.error = "encoder picture not writable: " + avError(rc);
        return result;
    }
    copyPlane(f->data[0], f->linesize[0], picture.luma().data(), c->width, c->height);
    // The chroma planes are half size in each direction; a 720x480 picture has 360x240 Cb and Cr.
    copyPlane(f->data[1], f->linesize[1], picture.cb().data(), c->width / 2, c->height / 2);
    copyPlane(f->data[2], f->linesize[2], picture.cr().data(), c->width / 2, c->height / 2);
    f->pts = m_pts++;
    // NONE leaves the picture type to the encoder; I, together with forced-idr, demands a key
    // frame now.
    f->pict_type = forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;

    rc = avcodec_send_frame(c, f);
    if (rc < 0) {
        result.error = "encode failed: " + avError(rc);
        return result;
    }
    AVPacket* p = m_packet.get();
    bool produced = false;
    // Drains every packet this picture yielded. keyFrame becomes true if any packet is flagged as
    // a key frame.
    while ((rc = avcodec_receive_packet(c, p)) >= 0) {
        if (!produced && p->size >= 3 && p->data[0] == 0 && p->data[1] == 0 && p->data[2] == 1)
            out.push_back(0);  // the viewer requires a 4-byte start code at the front
        out.insert(out.end(), p->data, p->data + p->size);
        result.keyFrame = result.keyFrame || (p->flags & AV_PKT_FLAG_KEY) != 0;
        produced = true;
        av_packet_unref(p);
    }
    // EAGAIN, which means more input is needed, and EOF are the normal ways for the drain to end;
    // any other code is a failure.
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
        result.error = "encode failed: " + avError(rc);
        return result;
    }
    if (!produced) {
        result.error = "the encoder returned no picture";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace dvrsim
