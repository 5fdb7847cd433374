#pragma once

// What the simulated recorder's video looks like. Plain values, copied into
// RecorderScreen and MediaEngine at construction.
//   channels      4, 8 or 16 cameras (any other value is treated as 16)
//   pal           false: 720x480 NTSC, true: 720x576 PAL
//   vga640        true: 640x480 whatever the standard (the viewer deinterlaces it)
//   frameRate     frames per second; 0 means the standard's (30 NTSC, 25 PAL)
//   bitRateKbps   H.264 target bit rate
//   keyIntervalFrames  distance between key frames; 0 means one second of frames
//   cameraTitles  title of camera i (index 0-based); missing or empty -> "CAMERA n"
//   keyLockAtSec  the key lock goes on after this many seconds of stream time (-1 off)
//   alarmChannel  camera NUMBER 1..channels whose status word carries the alarm
//                 bit 0x100 from the start; any other value (default -1) is off
//   sequenceDwellMs   how long sequence mode shows each camera
//   playKeyRewindSec  the play key (0x0109) plays from this long before the live clock
//   x264Preset    libx264 speed preset

#include <cstdint>
#include <string>
#include <vector>

namespace dvrsim {

struct VideoOptions {
    std::uint32_t channels = 16;
    bool pal = false;
    bool vga640 = false;
    std::uint32_t frameRate = 0;
    std::uint32_t bitRateKbps = 1500;
    std::uint32_t keyIntervalFrames = 0;
    std::vector<std::string> cameraTitles;
    int keyLockAtSec = -1;
    int alarmChannel = -1;
    std::uint32_t sequenceDwellMs = 3000;
    std::uint32_t playKeyRewindSec = 600;
    std::string x264Preset = "veryfast";

    // Resolved values (defaults applied).
    std::uint32_t channelCount() const { return (channels == 4 || channels == 8) ? channels : 16; }
    std::uint32_t width() const { return vga640 ? 640 : 720; }
    std::uint32_t height() const { return vga640 ? 480 : (pal ? 576 : 480); }
    std::uint32_t fps() const { return frameRate != 0 ? frameRate : (pal ? 25 : 30); }
    std::uint32_t keyInterval() const { return keyIntervalFrames != 0 ? keyIntervalFrames : fps(); }
    // Title of camera `index` (0-based), never empty, at most 27 bytes.
    std::string title(std::uint32_t index) const;
};

} // namespace dvrsim
