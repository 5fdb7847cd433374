#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vordel::skinpack {

// Appends the picture record of an Indexed8 `bitmap` (see SkinPackFormat.h);
// false when the bitmap cannot be stored (wrong format or size, bad palette).
bool appendPictureRecord(const platform::Bitmap& bitmap, std::vector<std::uint8_t>& out);

// Size in bytes of the picture record at the start of `bytes`, or nothing when
// its header does not fit or is out of range.
std::optional<std::size_t> pictureRecordSize(std::span<const std::uint8_t> bytes);

// Decodes the picture record at the start of `bytes` into a new Indexed8
// bitmap (stride = width); nothing when the record is damaged.
std::optional<platform::Bitmap> decodePictureRecord(std::span<const std::uint8_t> bytes);

// Decodes PackBits `packed` pixels of a width x height picture with the given
// palette; nothing when sizes or coding do not match.
std::optional<platform::Bitmap> decodeIndexed(std::uint32_t width, std::uint32_t height,
                                              std::span<const std::uint32_t> palette,
                                              std::span<const std::uint8_t> packed);

} // namespace vordel::skinpack
