/*
 * Saves a shown picture as a PNG. It is encoded first, and only when that produces bytes is its
 * status block decoded to name the new file. An encoding error therefore leaves the path empty,
 * with the encoder's message in error.
 */
#include "viewer/media/capture/Snapshot.h"

#include "viewer/media/capture/CaptureFiles.h"
#include "viewer/media/capture/PngEncoder.h"

namespace vordel::capture {

SnapshotResult saveSnapshot(const viewer::ShownPicture& picture, const std::filesystem::path& folder,
                            std::string_view site, const viewer::DisplayDateTime& shown)
{
    SnapshotResult result;
    const std::vector<std::uint8_t> png = encodePng(picture.width, picture.height, picture.pixels, result.error);
    if (png.empty())
        return result;
    const auto status = viewer::FrameStatusBlock::decode(picture.status);
    result.path = writeNewFile(folder, captureStem(site, *status, shown), ".png", png, result.error);
    return result;
}

} // namespace vordel::capture
