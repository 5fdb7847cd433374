#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vordel::capture::test {

// What libavformat and libavcodec find in a clip file.
struct ProbedClip {
    bool opened = false;
    int videoStreams = 0;
    int audioStreams = 0;
    int width = 0;
    int height = 0;
    std::vector<std::int64_t> videoPtsMs;  // every video packet in file order
    std::int64_t videoDurationMs = 0;      // of the video stream
    std::int64_t audioPackets = 0;
    std::int64_t audioEndMs = 0;           // end of the last audio packet
    bool firstVideoPacketKey = false;
    bool firstPictureDecodes = false;      // the first packet alone gives a picture
};

ProbedClip probeClip(const std::filesystem::path& path);

} // namespace vordel::capture::test
