#pragma once

#include "viewer/media/capture/Mp4Clip.h"
#include "viewer/media/capture/RecorderAudioEncoder.h"
#include "viewer/session/FrameStatusBlock.h"
#include "viewer/session/ViewerMedia.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vordel::capture {

// Where a clip goes and how large it may become.
struct ClipSettings {
    static constexpr std::uint64_t kDefaultSizeLimit = 1024ull * 1024 * 1024;

    std::filesystem::path folder;
    std::uint64_t sizeLimitBytes = kDefaultSizeLimit;
};

// Why a clip ended.
enum class ClipEnd {
    Operator,   // stopped by the operator (or the view closed)
    LinkEnded,  // the session ended: the link dropped or was disconnected
    SizeLimit,  // the next sample would have taken the file past its limit
    Failed,     // the file could not be written
};

// What happened to a clip: it started (its file is open) or it ended.
struct ClipEvent {
    enum class Kind { Started, Ended };
    Kind kind = Kind::Started;
    ClipEnd end = ClipEnd::Operator;
    std::filesystem::path path;  // the finished file; empty when nothing was saved
    std::uint64_t videoFrames = 0;
    bool withAudio = false;
    std::int64_t durationMs = 0;  // of the video track
    std::string error;            // why it failed or could not be saved
};

// One clip of the received stream as an MP4 file, synchronously: the H.264
// access units as they came (no re-encoding), timed by the frames' own
// timestamps, and the recorder audio when it is flowing as the clip starts.
// The clip begins at a key frame; it is written to a hidden file that gets
// its final name (site, layout, recorder time of the first frame) when the
// clip is finished, so a file under a clip's name is always complete.
class ClipRecorder {
public:
    // File name stem for the clip's first frame (see captureStem()).
    using NameForFrame = std::function<std::string(const viewer::FrameStatusBlock& status)>;
    // Audio this close to the first key frame counts as flowing.
    static constexpr std::int64_t kAudioPresenceMs = 2000;

    ClipRecorder(ClipSettings settings, NameForFrame name);
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    // One received frame (84-byte status block, then H.264). Returns the
    // clip's start, or its end when the file reached its limit or failed.
    std::optional<ClipEvent> video(std::span<const std::uint8_t> frame, const viewer::StreamInfo& info);
    // Frames were lost before the next one: wait for a key frame.
    void gap() { m_waitForKeyFrame = true; }
    // Recorder audio stamped on the video's timeline; may end the clip at its limit.
    std::optional<ClipEvent> audio(std::span<const std::uint8_t> pcm, std::uint32_t timestampMs);
    // Ends the clip: the index is written and the file gets its name.
    ClipEvent finish(ClipEnd why);

    bool ended() const { return m_ended; }
    std::uint64_t videoFrames() const { return m_clip ? m_clip->videoSamples() : 0; }

private:
    std::optional<ClipEvent> begin(std::span<const std::uint8_t> accessUnit, const viewer::FrameStatusBlock& status,
                                   const viewer::StreamInfo& info);
    std::int64_t nextPts(const viewer::StreamInfo& info);
    bool fits(std::uint64_t sampleBytes);
    bool writeAudioPacket(AVPacket& packet);
    ClipEvent end(ClipEnd why, std::string error = {});

    ClipSettings m_settings;
    NameForFrame m_name;
    std::unique_ptr<Mp4Clip> m_clip;
    std::unique_ptr<RecorderAudioEncoder> m_audio;
    std::filesystem::path m_temporary;
    std::string m_stem;
    bool m_ended = false;
    bool m_limitReached = false;
    bool m_waitForKeyFrame = false;
    std::optional<std::uint32_t> m_lastAudioTs;  // for the presence check before the clip starts
    std::uint32_t m_lastFrameTs = 0;             // raw timestamp of the last frame written
    std::int64_t m_lastPtsMs = 0;
    std::int64_t m_intervalMs = 33;
};

} // namespace vordel::capture
