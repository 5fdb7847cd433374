#pragma once

// The recorder's operating mode as it reports it in byte 8 of every frame's
// status block. The simulator reaches 0, 1, 3, 4, 5, 6 and 8 through keys;
// the others can be set by the control plane (setMode) for tests.

#include <cstdint>

namespace dvrsim {

enum class RecorderMode : std::uint8_t {
    Live = 0,
    Play = 1,
    Menu = 2,
    Sequence = 3,
    Pip = 4,
    Zoom = 5,
    Freeze = 6,
    Search = 7,
    Ptz = 8,
    Record = 9,
    Login = 10,
    Did = 15,
};

} // namespace dvrsim
