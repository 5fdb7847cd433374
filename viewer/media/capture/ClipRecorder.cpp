/*
 * Records one clip through Mp4Clip. Nothing is written until a key frame whose access unit carries
 * parameter sets and a picture size; begin() then opens a hidden temporary file and writes that
 * frame at time 0. Later frames are placed by the difference of their raw millisecond timestamps
 * from the last frame written, and audio is placed on the same timeline before the encoder turns
 * it into AAC packets. Each sample is first checked against the size limit with
 * Mp4Clip::projectedSize(). end() does its work once: it finishes the file and publishes it under
 * the stem, or removes it.
 */
#include "viewer/media/capture/ClipRecorder.h"

#include "viewer/media/capture/AnnexB.h"
#include "viewer/media/capture/CaptureFiles.h"

#include <system_error>

namespace vordel::capture {

namespace {

// Turns a millisecond position into a sample position at the encoder's output rate.
constexpr std::int64_t kSamplesPerMs = RecorderAudioEncoder::kOutputRate / 1000;

// Signed distance from `from` to `to` on the recorder's 32-bit millisecond clock.
std::int64_t elapsedMs(std::uint32_t from, std::uint32_t to)
{
    // The unsigned difference cast to signed survives wrap-around. Example: from 0xFFFFFFF0 to
    // 0x10 gives 32; from 100 to 90 gives -10.
    return static_cast<std::int32_t>(to - from);
}

// What a frame costs in the file: its bytes, plus one byte for each NAL unit
// whose 3-byte start code becomes a 4-byte length.
std::uint64_t storedBytes(std::span<const std::uint8_t> accessUnit)
{
    // Example: a 1000-byte access unit with 3 NAL units costs 1003 bytes.
    return accessUnit.size() + nalUnits(accessUnit).size();
}

} // namespace

ClipRecorder::ClipRecorder(ClipSettings settings, NameForFrame name)
    : m_settings(std::move(settings)), m_name(std::move(name))
{
}

ClipRecorder::~ClipRecorder()
{
    if (!m_ended)
        finish(ClipEnd::Operator);
}

std::optional<ClipEvent> ClipRecorder::video(std::span<const std::uint8_t> frame, const viewer::StreamInfo& info)
{
    // A frame no longer than the status block carries no picture.
    if (m_ended || frame.size() <= viewer::FrameStatusBlock::kSize)
        return std::nullopt;
    const auto accessUnit = frame.subspan(viewer::FrameStatusBlock::kSize);
    if (!m_clip) {
        if (!info.keyFrame)
            return std::nullopt;
        return begin(accessUnit, *viewer::FrameStatusBlock::decode(frame), info);
    }
    // After a gap, frames up to the next key frame are dropped; m_lastFrameTs stays at the last
    // frame written, so the lost time shows as a longer step.
    if (m_waitForKeyFrame) {
        if (!info.keyFrame)
            return std::nullopt;
        m_waitForKeyFrame = false;
    }
    const std::int64_t pts = nextPts(info);
    if (!fits(storedBytes(accessUnit)))
        return end(ClipEnd::SizeLimit);
    if (!m_clip->writeVideo(accessUnit, pts, m_intervalMs, info.keyFrame))
        return end(ClipEnd::Failed, m_clip->lastError());
    // Updated only after a successful write, so the next step is measured from the last frame in
    // the file.
    m_lastFrameTs = info.timestampMs;
    m_lastPtsMs = pts;
    return std::nullopt;
}

std::optional<ClipEvent> ClipRecorder::begin(std::span<const std::uint8_t> accessUnit,
                                             const viewer::FrameStatusBlock& status, const viewer::StreamInfo& info)
{
    // A key frame without its parameter sets cannot open a playable file: wait for the next.
    VideoTrackFormat format;
    format.parameterSets = parameterSets(accessUnit);
    const auto dimensions = pictureDimensions(accessUnit);
    if (format.parameterSets.empty() || !dimensions)
        return std::nullopt;
    format.width = dimensions->width;
    format.height = dimensions->height;

    std::string error;
    // Audio counts as flowing when its last timestamp lies within 2000 ms either side of this key
    // frame. If the encoder cannot be created, m_audio stays null and the clip is video only.
    const bool audioFlowing = m_lastAudioTs && std::abs(elapsedMs(*m_lastAudioTs, info.timestampMs)) <= kAudioPresenceMs;
    if (audioFlowing)
        m_audio = RecorderAudioEncoder::create(error);  // without an encoder the clip has no sound
    m_stem = m_name(status);
    m_temporary = createTemporaryFile(m_settings.folder, m_stem, error);
    if (m_temporary.empty())
        return end(ClipEnd::Failed, error);
    m_clip = Mp4Clip::create(m_temporary, format, m_audio ? &m_audio->context() : nullptr, error);
    if (!m_clip)
        return end(ClipEnd::Failed, error);

    // Example: 25 frames per second gives 40 ms; a rate of 0 keeps the earlier interval (33 ms at
    // first).
    if (info.frameRate != 0)
        m_intervalMs = 1000 / info.frameRate;
    if (!fits(storedBytes(accessUnit)))
        return end(ClipEnd::SizeLimit);
    if (!m_clip->writeVideo(accessUnit, 0, m_intervalMs, true))
        return end(ClipEnd::Failed, m_clip->lastError());
    m_lastFrameTs = info.timestampMs;
    m_lastPtsMs = 0;

    ClipEvent started;
    started.kind = ClipEvent::Kind::Started;
    // The intended name; publishFile() may give the finished file a "-2" or later suffix.
    started.path = m_settings.folder / (m_stem + ".mp4");
    started.withAudio = m_audio != nullptr;
    return started;
}

std::int64_t ClipRecorder::nextPts(const viewer::StreamInfo& info)
{
    if (info.frameRate != 0)
        m_intervalMs = 1000 / info.frameRate;
    // Example: last frame at raw 1000 and pts 2000, this one at 1040: step 40, pts 2040. A
    // repeated 1040 with a 40 ms interval also gives +40; an interval of 0 (a rate above 1000)
    // gives +1.
    std::int64_t step = elapsedMs(m_lastFrameTs, info.timestampMs);
    // A timestamp that does not move forward still needs a later place in the file.
    if (step <= 0)
        step = std::max<std::int64_t>(m_intervalMs, 1);
    return m_lastPtsMs + step;
}

std::optional<ClipEvent> ClipRecorder::audio(std::span<const std::uint8_t> pcm, std::uint32_t timestampMs)
{
    // Kept even before the clip opens or after it ends, for begin()'s presence check.
    m_lastAudioTs = timestampMs;
    if (m_ended || !m_clip || !m_audio)
        return std::nullopt;
    // Example: last frame raw 5000 at pts 2000, audio stamped 4980: it starts at 1980 ms. A
    // negative start lies before the clip's first frame and is dropped.
    const std::int64_t startMs = m_lastPtsMs + elapsedMs(m_lastFrameTs, timestampMs);
    if (startMs < 0)
        return std::nullopt;
    const bool encoded = m_audio->append(pcm, startMs * kSamplesPerMs,
                                         [this](AVPacket& packet) { return writeAudioPacket(packet); });
    // Tested before the result: a packet refused for the limit also makes append() fail, and that
    // must end the clip as SizeLimit, not Failed.
    if (m_limitReached)
        return end(ClipEnd::SizeLimit);
    if (!encoded)
        return end(ClipEnd::Failed, m_clip->lastError().empty() ? "audio encoder failed" : m_clip->lastError());
    return std::nullopt;
}

bool ClipRecorder::writeAudioPacket(AVPacket& packet)
{
    if (!fits(static_cast<std::uint64_t>(packet.size)))
        return false;
    return m_clip->writeAudio(packet);
}

bool ClipRecorder::fits(std::uint64_t sampleBytes)
{
    // Once a sample does not fit, m_limitReached stays set, so end() skips the encoder's last
    // frames.
    if (m_clip->projectedSize(sampleBytes) <= m_settings.sizeLimitBytes)
        return true;
    m_limitReached = true;
    return false;
}

ClipEvent ClipRecorder::finish(ClipEnd why)
{
    return end(why);
}

ClipEvent ClipRecorder::end(ClipEnd why, std::string error)
{
    ClipEvent ended;
    ended.kind = ClipEvent::Kind::Ended;
    ended.end = why;
    ended.error = std::move(error);
    // A second call only returns an Ended event with no path or counts; the destructor relies on
    // this to finish only an unended clip.
    if (m_ended)
        return ended;
    m_ended = true;
    // No video went in; the temporary file exists only when Mp4Clip::create() failed after it was
    // made.
    if (!m_clip) {
        if (ended.error.empty())
            ended.error = "no key frame arrived";
        std::error_code ignored;
        if (!m_temporary.empty())
            std::filesystem::remove(m_temporary, ignored);
        return ended;
    }
    // The audio encoder's last frames go in unless the file is at its limit.
    if (m_audio && !m_limitReached)
        m_audio->finish([this](AVPacket& packet) { return writeAudioPacket(packet); });
    // Counts are read before finish(), which closes the file.
    ended.videoFrames = m_clip->videoSamples();
    ended.withAudio = m_clip->audioSamples() > 0;
    // Example: last pts 3960 with a 40 ms interval gives 4000 ms.
    ended.durationMs = ended.videoFrames == 0 ? 0 : m_lastPtsMs + m_intervalMs;
    const bool finished = m_clip->finish();
    std::error_code ignored;
    if (!finished || ended.videoFrames == 0) {
        if (ended.error.empty())
            ended.error = finished ? "the size limit is below one frame" : m_clip->lastError();
        std::filesystem::remove(m_temporary, ignored);
        return ended;
    }
    std::string publishError;
    // On failure the finished temporary file is kept, and the error names where it is.
    ended.path = publishFile(m_temporary, m_settings.folder, m_stem, ".mp4", publishError);
    if (ended.path.empty())
        ended.error = publishError + " (the clip is in " + m_temporary.string() + ")";
    return ended;
}

} // namespace vordel::capture
