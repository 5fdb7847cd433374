#include "dvrsim/video/VideoOptions.h"

namespace dvrsim {

std::string VideoOptions::title(std::uint32_t index) const
{
    std::string text = index < cameraTitles.size() ? cameraTitles[index] : std::string();
    if (text.empty())
        text = "CAMERA " + std::to_string(index + 1);
    if (text.size() > 27)
        text.resize(27);  // a title record holds 28 bytes with the NUL
    return text;
}

} // namespace dvrsim
