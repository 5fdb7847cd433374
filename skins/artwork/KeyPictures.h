#pragma once

// What each key of the viewer's key panel and playback panel shows: one face
// per recorder meaning, and the meaning each face stands for in the names of
// the recorder's key table (dvrsim/README.md, "Keys"). The artwork generator
// draws every key from its face, so a picture cannot say one thing while the
// table says another. Qt-free, so that tests can read it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vordel::artwork {

enum class KeyFace : std::uint8_t {
    Camera,
    Division4,
    Division9,
    Division16,
    Previous,
    Next,
    Sequence,
    Pip,
    Zoom,
    Freeze,
    Exit,
    Record,
    Stop,
    Play,
    Forward,
    Backward,
    Pause,
    Slower,
    Faster,
    StepBack,
    StepForward,
    JumpBack,
    JumpForward,
    VideoOnOff,   // the viewer's own key: shows or hides the decoded pictures
    ClosePanel,   // the viewer's own key: hides the key panel
};

struct KeyPicture {
    std::uint32_t id;  // resource number of the key
    KeyFace face;
    int camera = 0;    // the number a Camera face shows
};

// What the recorder does when the key is clicked (for a toggle key, when the
// click turns it on) and, for a toggle key, when the click turns it off.
// Empty for the viewer's own keys, which send nothing.
struct FaceMeaning {
    std::string click;
    std::string clickOff;
};
FaceMeaning meaningOf(const KeyPicture& picture);

// The short caption drawn on (or under) a face: "FREEZE", "REC", "5".
std::string captionOf(const KeyPicture& picture);

// The keys of the key panel (20200..20320) and of the playback panel (20400..20436).
std::span<const KeyPicture> keyPanelPictures();
std::span<const KeyPicture> playbackPanelPictures();
// The picture of key `id` of either panel, or nullptr.
const KeyPicture* findKeyPicture(std::uint32_t id);

} // namespace vordel::artwork
