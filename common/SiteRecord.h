#pragma once

#include <cstddef>
#include <cstdint>

// Field widths of one recorder site of the launcher. Strings are wide
// characters (UTF-16 units) and the widths include the terminator.
namespace vordel::site {

inline constexpr std::size_t kAddressWidth = 60;
inline constexpr std::size_t kLocationWidth = 31;
inline constexpr std::size_t kDdnsMemberWidth = 30;
inline constexpr std::size_t kDdnsNameWidth = 30;
inline constexpr std::size_t kUserIdWidth = 30;
inline constexpr std::size_t kPasswordWidth = 30;

// Size marker of every valid record: the record's size in bytes.
inline constexpr std::uint32_t kSizeMarker = 4 + 1 + 1 + 2 * (kAddressWidth + kLocationWidth) + 4
    + 2 * (kDdnsMemberWidth + kDdnsNameWidth + kUserIdWidth + kPasswordWidth);
static_assert(kSizeMarker == 432);

} // namespace vordel::site
