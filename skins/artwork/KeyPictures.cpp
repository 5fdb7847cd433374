/*
 * Connects each key face to the words it stands for and to the keys of two fixed panels. A
 * per-face text table holds the click meaning, the meaning of the click that turns a toggle off,
 * and the caption. Two constant arrays list the key and playback panels by resource number.
 * meaningOf and captionOf read the face text through textOf and replace the text with the camera
 * number for Camera faces. The panel accessors return views of the static arrays, and
 * findKeyPicture searches both views.
 */
#include "skins/artwork/KeyPictures.h"

#include <array>

namespace vordel::artwork {
namespace {

using F = KeyFace;

struct FaceText {
    // Entries with an empty clickOff belong to keys that are not toggles. Entries with an empty
    // click belong to the viewer's own keys, which send nothing.
    KeyFace face;
    std::string_view click;     // recorder meaning of a click (turning a toggle on)
    std::string_view clickOff;  // toggles: meaning of the click that turns it off
    std::string_view caption;
};

// Camera faces add their number to the meaning and show it as the caption.
constexpr std::array<FaceText, 25> kFaces{{
    {F::Camera, "CAMERA", "", ""},
    {F::Division4, "DIVISION 4", "", "4"},
    {F::Division9, "DIVISION 9", "", "9"},
    {F::Division16, "DIVISION 16", "", "16"},
    {F::Previous, "PREVIOUS", "", "PREV"},
    {F::Next, "NEXT", "", "NEXT"},
    {F::Sequence, "SEQUENCE", "EXIT", "SEQ"},
    {F::Pip, "PIP", "EXIT", "PIP"},
    {F::Zoom, "ZOOM", "EXIT", "ZOOM"},
    {F::Freeze, "FREEZE", "", "FREEZE"},
    {F::Exit, "EXIT", "", "EXIT"},
    {F::Record, "RECORD", "STOP", "REC"},
    {F::Stop, "STOP", "", "STOP"},
    {F::Play, "PLAY", "", "PLAY"},
    {F::Forward, "FORWARD", "", "PLAY"},
    {F::Backward, "BACKWARD", "", "REVERSE"},
    {F::Pause, "PAUSE", "", "PAUSE"},
    {F::Slower, "SLOWER", "", "SLOWER"},
    {F::Faster, "FASTER", "", "FASTER"},
    {F::StepBack, "STEP BACK", "", "STEP"},
    {F::StepForward, "STEP FORWARD", "", "STEP"},
    {F::JumpBack, "JUMP BACK", "", "-60 S"},
    {F::JumpForward, "JUMP FORWARD", "", "+60 S"},
    {F::VideoOnOff, "", "", "VIDEO"},
    {F::ClosePanel, "", "", ""},
}};

const FaceText& textOf(KeyFace face)
{
    // Linear search over the 25 entries, one for each KeyFace value. Only a value outside the
    // enumeration misses, and it gets the last entry (ClosePanel), whose strings are all empty.
    for (const FaceText& text : kFaces) {
        if (text.face == face)
            return text;
    }
    return kFaces.back();
}

// Thirty-one keys numbered 20200 to 20320 in steps of 4. Only the sixteen Camera entries set
// camera; the others keep the default 0.
constexpr std::array<KeyPicture, 31> kKeyPanel{{
    {20200, F::Camera, 1},  {20204, F::Camera, 2},  {20208, F::Camera, 3},  {20212, F::Camera, 4},
    {20216, F::Camera, 5},  {20220, F::Camera, 6},  {20224, F::Camera, 7},  {20228, F::Camera, 8},
    {20232, F::Camera, 9},  {20236, F::Camera, 10}, {20240, F::Camera, 11}, {20244, F::Camera, 12},
    {20248, F::Camera, 13}, {20252, F::Camera, 14}, {20256, F::Camera, 15}, {20260, F::Camera, 16},
    {20264, F::Division4},  {20268, F::Division9},  {20272, F::Division16}, {20276, F::Record},
    {20280, F::Play},       {20284, F::Stop},       {20288, F::Freeze},     {20292, F::Sequence},
    {20296, F::Pip},        {20300, F::Exit},       {20304, F::Zoom},       {20308, F::VideoOnOff},
    {20312, F::ClosePanel}, {20316, F::Previous},   {20320, F::Next},
}};

// Ten keys numbered 20400 to 20436 in steps of 4. These numbers never collide with the key panel's
// numbers.
constexpr std::array<KeyPicture, 10> kPlaybackPanel{{
    {20400, F::Backward},   {20404, F::StepBack}, {20408, F::Slower},   {20412, F::StepForward},
    {20416, F::Pause},      {20420, F::Faster},   {20424, F::Forward},  {20428, F::Stop},
    {20432, F::JumpBack},   {20436, F::JumpForward},
}};

} // namespace

FaceMeaning meaningOf(const KeyPicture& picture)
{
    const FaceText& text = textOf(picture.face);
    FaceMeaning meaning{std::string(text.click), std::string(text.clickOff)};
    // A camera key's number is appended after a space, so camera 5 means "CAMERA 5". clickOff
    // stays empty.
    if (picture.face == F::Camera)
        meaning.click += " " + std::to_string(picture.camera);
    return meaning;
}

std::string captionOf(const KeyPicture& picture)
{
    // Camera faces show only their number, such as "5". The table caption for Camera is empty and
    // is never used here.
    if (picture.face == F::Camera)
        return std::to_string(picture.camera);
    return std::string(textOf(picture.face).caption);
}

std::span<const KeyPicture> keyPanelPictures()
{
    return kKeyPanel;
}

std::span<const KeyPicture> playbackPanelPictures()
{
    return kPlaybackPanel;
}

const KeyPicture* findKeyPicture(std::uint32_t id)
{
    // The key panel is searched before the playback panel. The returned pointer points into a
    // static array, so it stays valid for the whole program.
    for (std::span<const KeyPicture> panel : {keyPanelPictures(), playbackPanelPictures()}) {
        for (const KeyPicture& picture : panel) {
            if (picture.id == id)
                return &picture;
        }
    }
    return nullptr;
}

} // namespace vordel::artwork
