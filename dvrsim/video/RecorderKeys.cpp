/*
 * Keeps the key table in one constexpr array and answers lookups over it. findRecorderKey scans
 * the rows in order and returns the first whose inclusive code range holds the code, and
 * keyMeaning turns that row into a display name, adding the camera number for the camera range.
 * recorderKeys exposes the same array as a span, so every caller reads the same rows.
 */
#include "dvrsim/video/RecorderKeys.h"

#include <array>

namespace dvrsim {
namespace {

using A = KeyAction;

// Only the camera row spans several codes, 0x0301 through 0x0310 (sixteen cameras); every other
// row has first equal to last.
constexpr std::array<RecorderKey, 32> kKeys{{
    {0x0301, 0x0310, A::Camera, "CAMERA"},
    {0x0902, 0x0902, A::Division4, "DIVISION 4"},
    {0x0903, 0x0903, A::Division9, "DIVISION 9"},
    {0x0904, 0x0904, A::Division16, "DIVISION 16"},
    {0x0113, 0x0113, A::Previous, "PREVIOUS"},
    {0x0114, 0x0114, A::Next, "NEXT"},
    {0x0101, 0x0101, A::Sequence, "SEQUENCE"},
    {0x0105, 0x0105, A::Pip, "PIP"},
    {0x0103, 0x0103, A::Zoom, "ZOOM"},
    {0x0106, 0x0106, A::Freeze, "FREEZE"},
    {0x0102, 0x0102, A::PtzMode, "PTZ"},
    {0x0033, 0x0033, A::Exit, "EXIT"},
    {0x010A, 0x010A, A::RecordOn, "RECORD"},
    {0x0112, 0x0112, A::Stop, "STOP"},
    {0x0109, 0x0109, A::Play, "PLAY"},
    {0x0202, 0x0202, A::PlayForward, "FORWARD"},
    {0x0203, 0x0203, A::PlayBackward, "BACKWARD"},
    {0x0204, 0x0204, A::Pause, "PAUSE"},
    {0x0205, 0x0205, A::Slower, "SLOWER"},
    {0x0206, 0x0206, A::Faster, "FASTER"},
    {0x0207, 0x0207, A::StepBackward, "STEP BACK"},
    {0x0208, 0x0208, A::StepForward, "STEP FORWARD"},
    {0x0209, 0x0209, A::JumpBackward, "JUMP BACK"},
    {0x020A, 0x020A, A::JumpForward, "JUMP FORWARD"},
    {0x0025, 0x0025, A::MoveLeft, "LEFT"},
    {0x0026, 0x0026, A::MoveUp, "UP"},
    {0x0027, 0x0027, A::MoveRight, "RIGHT"},
    {0x0028, 0x0028, A::MoveDown, "DOWN"},
    {0x0505, 0x0505, A::MoveUpLeft, "UP LEFT"},
    {0x0506, 0x0506, A::MoveUpRight, "UP RIGHT"},
    {0x0507, 0x0507, A::MoveDownRight, "DOWN RIGHT"},
    {0x0508, 0x0508, A::MoveDownLeft, "DOWN LEFT"},
}};

} // namespace

std::span<const RecorderKey> recorderKeys()
{
    return kKeys;
}

const RecorderKey* findRecorderKey(std::uint16_t code)
{
    for (const RecorderKey& key : kKeys) {
        // Both bounds are inclusive and the first matching row wins, so a code covered by two rows
        // would take the earlier one.
        if (code >= key.first && code <= key.last)
            return &key;
    }
    return nullptr;
}

std::string keyMeaning(std::uint16_t code)
{
    const RecorderKey* key = findRecorderKey(code);
    if (!key)
        return {};
    std::string name(key->name);
    if (key->action == KeyAction::Camera)
        name += " " + std::to_string(code - 0x0300);
    return name;
}

} // namespace dvrsim
