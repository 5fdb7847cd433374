#pragma once

#include "viewer/media/capture/FfmpegPointers.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vordel::capture {

// The H.264 track of a clip: picture size and the parameter sets (Annex B).
struct VideoTrackFormat {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> parameterSets;
};

// One MP4 file written through libavformat: an H.264 track that takes the
// recorder's access units as they are (no re-encoding) and optionally an AAC
// track. Samples go straight to the file; the index (moov) is written by
// finish(), so a clip is playable once finished.
class Mp4Clip {
public:
    // Index size above which projectedSize() never comes: a fixed part plus a
    // bound on each sample's entries (size, time, chunk offset, sync).
    static constexpr std::uint64_t kIndexBaseBytes = 4096;
    static constexpr std::uint64_t kIndexBytesPerSample = 40;

    // Opens `path` and writes the file header. `audio`: the opened encoder of
    // the AAC track, or null for video only. Null with `error` set on failure.
    static std::unique_ptr<Mp4Clip> create(const std::filesystem::path& path, const VideoTrackFormat& video,
                                           const AVCodecContext* audio, std::string& error);
    ~Mp4Clip();
    Mp4Clip(const Mp4Clip&) = delete;
    Mp4Clip& operator=(const Mp4Clip&) = delete;

    // One access unit (Annex B) presented at `ptsMs` from the clip's start for
    // `durationMs`; timestamps must increase.
    bool writeVideo(std::span<const std::uint8_t> accessUnit, std::int64_t ptsMs, std::int64_t durationMs,
                    bool keyFrame);
    // One AAC packet in the audio encoder's time base.
    bool writeAudio(AVPacket& packet);
    // Writes the index and closes the file; false when that failed.
    bool finish();

    // An upper bound of the file's size once finished, were one more sample
    // of `sampleBytes` written first.
    std::uint64_t projectedSize(std::uint64_t sampleBytes) const;
    std::uint64_t videoSamples() const { return m_videoSamples; }
    std::uint64_t audioSamples() const { return m_audioSamples; }
    const std::string& lastError() const { return m_error; }

private:
    Mp4Clip() = default;
    bool open(const std::filesystem::path& path, const VideoTrackFormat& video, const AVCodecContext* audio);
    bool write(AVPacket& packet);

    OutputPtr m_format;
    PacketPtr m_packet;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    AVRational m_audioTimeBase{1, 1};
    std::uint64_t m_headerBytes = 0;  // configuration records the index repeats
    std::uint64_t m_videoSamples = 0;
    std::uint64_t m_audioSamples = 0;
    bool m_finished = false;
    std::string m_error;
};

} // namespace vordel::capture
