/*
 * Writes one MP4 clip through libavformat's mp4 muxer. open() describes the H.264 stream from the
 * parameter sets and picture size, adds an audio stream copied from the encoder's context when one
 * is given, opens the file and writes the header. writeVideo() and writeAudio() rescale each
 * packet's times to its stream, write it with av_write_frame() and count it; finish() writes the
 * index and closes the file. projectedSize() bounds the finished size from the bytes written so
 * far, the sample counts and the header bytes.
 */
#include "viewer/media/capture/Mp4Clip.h"

#include <cstring>

namespace vordel::capture {

namespace {
constexpr AVRational kMilliseconds{1, 1000};
}

std::unique_ptr<Mp4Clip> Mp4Clip::create(const std::filesystem::path& path, const VideoTrackFormat& video,
                                         const AVCodecContext* audio, std::string& error)
{
    // The constructor is private, so make_unique cannot be used; on failure the owning pointers
    // free whatever open() allocated.
    std::unique_ptr<Mp4Clip> clip(new Mp4Clip());
    if (!clip->open(path, video, audio)) {
        error = clip->m_error;
        return nullptr;
    }
    return clip;
}

Mp4Clip::~Mp4Clip() = default;

bool Mp4Clip::open(const std::filesystem::path& path, const VideoTrackFormat& video, const AVCodecContext* audio)
{
    if (video.width <= 0 || video.height <= 0 || video.parameterSets.empty()) {
        m_error = "no picture size or parameter sets";
        return false;
    }
    AVFormatContext* format = nullptr;
    // The muxer is chosen by name, so the path's extension does not matter.
    int result = avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
    // Owned at once so that every early return below frees the context.
    m_format.reset(format);
    m_packet.reset(av_packet_alloc());
    if (result < 0 || !m_format || !m_packet) {
        m_error = result < 0 ? ffmpegError(result) : "out of memory";
        return false;
    }
    m_videoStream = avformat_new_stream(format, nullptr);
    if (m_videoStream == nullptr) {
        m_error = "out of memory";
        return false;
    }
    AVCodecParameters* parameters = m_videoStream->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_H264;
    parameters->width = video.width;
    parameters->height = video.height;
    const std::size_t sets = video.parameterSets.size();
    // FFmpeg requires zeroed padding after extradata; av_mallocz gives it.
    parameters->extradata = static_cast<std::uint8_t*>(av_mallocz(sets + AV_INPUT_BUFFER_PADDING_SIZE));
    if (parameters->extradata == nullptr) {
        m_error = "out of memory";
        return false;
    }
    std::memcpy(parameters->extradata, video.parameterSets.data(), sets);
    parameters->extradata_size = static_cast<int>(sets);
    // Milliseconds are asked for, but avformat_write_header() may change a stream's time base, so
    // writes rescale to whatever it holds then.
    m_videoStream->time_base = kMilliseconds;
    // The index repeats the configuration records, so projectedSize() counts them.
    m_headerBytes = sets;

    if (audio != nullptr) {
        m_audioStream = avformat_new_stream(format, nullptr);
        if (m_audioStream == nullptr || avcodec_parameters_from_context(m_audioStream->codecpar, audio) < 0) {
            m_error = "out of memory";
            return false;
        }
        m_audioStream->time_base = audio->time_base;
        m_audioTimeBase = audio->time_base;
        m_headerBytes += static_cast<std::uint64_t>(audio->extradata_size);
    }

    // The file is opened only once every stream is set up, because the header written next
    // describes them.
    result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (result >= 0)
        result = avformat_write_header(format, nullptr);
    if (result < 0) {
        m_error = ffmpegError(result);
        return false;
    }
    return true;
}

bool Mp4Clip::writeVideo(std::span<const std::uint8_t> accessUnit, std::int64_t ptsMs, std::int64_t durationMs,
                         bool keyFrame)
{
    if (m_finished || accessUnit.empty())
        return false;
    // The packet borrows the caller's bytes without a buffer; data and size are reset after the
    // write so a later unref never touches them.
    av_packet_unref(m_packet.get());
    // The muxer only reads the bytes (it writes them out with length prefixes).
    m_packet->data = const_cast<std::uint8_t*>(accessUnit.data());
    m_packet->size = static_cast<int>(accessUnit.size());
    m_packet->pts = ptsMs;
    // dts equals pts: frames are stored in the order they are written.
    m_packet->dts = ptsMs;
    m_packet->duration = durationMs;
    m_packet->flags = keyFrame ? AV_PKT_FLAG_KEY : 0;
    m_packet->stream_index = m_videoStream->index;
    // Example: if the muxer chose 1/90000, a pts of 40 ms becomes 3600.
    av_packet_rescale_ts(m_packet.get(), kMilliseconds, m_videoStream->time_base);
    const bool written = write(*m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (written)
        ++m_videoSamples;
    return written;
}

bool Mp4Clip::writeAudio(AVPacket& packet)
{
    if (m_finished || m_audioStream == nullptr)
        return false;
    packet.stream_index = m_audioStream->index;
    av_packet_rescale_ts(&packet, m_audioTimeBase, m_audioStream->time_base);
    const bool written = write(packet);
    if (written)
        ++m_audioSamples;
    return written;
}

bool Mp4Clip::write(AVPacket& packet)
{
    // av_write_frame() does no interleaving: samples go out in call order.
    const int result = av_write_frame(m_format.get(), &packet);
    if (result < 0) {
        m_error = ffmpegError(result);
        return false;
    }
    return true;
}

bool Mp4Clip::finish()
{
    // A second call returns false without writing the trailer again.
    if (m_finished)
        return false;
    m_finished = true;
    int result = av_write_trailer(m_format.get());
    // The file is closed even when the trailer failed; the close's error counts only when the
    // trailer succeeded.
    const int closed = avio_closep(&m_format->pb);
    if (result >= 0)
        result = closed;
    if (result < 0) {
        m_error = ffmpegError(result);
        return false;
    }
    return true;
}

std::uint64_t Mp4Clip::projectedSize(std::uint64_t sampleBytes) const
{
    // After finish() pb is null and the bytes written count as 0.
    const std::int64_t written = m_format->pb != nullptr ? avio_tell(m_format->pb) : 0;
    // The +1 is the sample about to be written. Example: 1,000,000 bytes written, 100 video and 50
    // audio samples, a 20,000-byte sample, 40 header bytes: 1,000,000 + 20,000 + 4096 + 40 + 151 ×
    // 40 = 1,030,176.
    const std::uint64_t samples = m_videoSamples + m_audioSamples + 1;
    return static_cast<std::uint64_t>(written < 0 ? 0 : written) + sampleBytes + kIndexBaseBytes + m_headerBytes
        + samples * kIndexBytesPerSample;
}

} // namespace vordel::capture
