#pragma once

// What this recorder does with each front-panel key code of the key packet
// (type 80): one table, so that the screen's reactions, the README and the
// pictures a skin draws for the keys all start from the same meanings.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dvrsim {

enum class KeyAction : std::uint8_t {
    Camera,         // camera n on the full screen (n = code - 0x0300)
    Division4,      // 4 / 9 / 16 pictures; the same key again shows the next group
    Division9,
    Division16,
    Previous,       // previous camera, or previous group of the division
    Next,           // next camera, or next group
    Sequence,       // cameras in turn on the full screen
    Pip,            // picture in picture; again: the next camera in the inset
    Zoom,           // 2x zoom of the current camera
    Freeze,         // freezes the pictures; again: live pictures
    PtzMode,        // the current camera becomes the PTZ camera
    Exit,           // back to live from any other mode
    RecordOn,       // manual recording on every camera
    Stop,           // ends playback and manual recording
    Play,           // plays back from before the live clock; in play: forward at normal speed
    PlayForward,    // playback forward at normal speed, not paused
    PlayBackward,   // playback backward at the current speed, not paused
    Pause,          // pauses playback; again: resumes
    Slower,         // one speed step slower (resumes)
    Faster,         // one speed step faster (resumes)
    StepBackward,   // one frame back, paused
    StepForward,    // one frame forward, paused
    JumpBackward,   // 60 s back, speed and pause kept
    JumpForward,    // 60 s forward
    MoveLeft,       // direction keys: pan the zoom window, else step the PTZ camera
    MoveUp,
    MoveRight,
    MoveDown,
    MoveUpLeft,
    MoveUpRight,
    MoveDownRight,
    MoveDownLeft,
};

struct RecorderKey {
    std::uint16_t first;   // key code, or the first of a range
    std::uint16_t last;    // last code of the range (== first for one code)
    KeyAction action;
    std::string_view name; // short upper-case name, as the README lists it
};

// Every key code the recorder knows, in code order within each group.
std::span<const RecorderKey> recorderKeys();
// The table row of `code`, or nullptr for a code the recorder ignores.
const RecorderKey* findRecorderKey(std::uint16_t code);
// The meaning of `code` as one name: "CAMERA 5" for 0x0305, "PAUSE" for
// 0x0204, empty for an unknown code.
std::string keyMeaning(std::uint16_t code);

// Playback jumps of JumpBackward and JumpForward.
inline constexpr std::int64_t kPlayJumpMs = 60'000;

} // namespace dvrsim
