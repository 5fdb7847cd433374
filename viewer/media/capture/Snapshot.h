#pragma once

#include "viewer/media/ShownPicture.h"
#include "viewer/session/MediaHost.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vordel::capture {

struct SnapshotResult {
    std::filesystem::path path;  // empty when nothing was saved
    std::string error;
};

// Saves `picture` at its decoded size as a PNG file in `folder`, named by the
// site, the picture's layout and `shown` (the recorder's time of the frame as
// the operator sees it); never over an existing file.
SnapshotResult saveSnapshot(const viewer::ShownPicture& picture, const std::filesystem::path& folder,
                            std::string_view site, const viewer::DisplayDateTime& shown);

} // namespace vordel::capture
