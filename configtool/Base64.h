#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648, with padding) for the raw section bytes of a
// configuration document.
namespace vordel::configtool::base64 {

std::string encode(std::span<const std::uint8_t> bytes);
// Nullopt for a length that is not a multiple of four (a cut text), a
// character outside the alphabet, or padding anywhere but at the end.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace vordel::configtool::base64
