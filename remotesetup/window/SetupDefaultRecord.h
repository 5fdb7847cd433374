#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vordel::remotesetup {

// The connection defaults the setup window keeps between runs: address,
// port and user ID, never the password. Stored as 172 bytes: the address as
// 64 UTF-16 units, the port as a signed 32-bit number, the user ID as 20
// UTF-16 units, little-endian, in this order and without padding.
struct SetupDefaultRecord {
    static constexpr std::size_t kAddressUnits = 64;
    static constexpr std::size_t kUserUnits = 20;
    static constexpr std::size_t kSize = 2 * kAddressUnits + 4 + 2 * kUserUnits;

    std::u16string address;
    std::int32_t port = 0;
    std::u16string user;

    // The 172 bytes; texts are cut so that a terminating zero unit fits.
    std::array<std::uint8_t, kSize> encode() const;
    // The record from exactly kSize bytes (each text ends at its first zero
    // unit); nothing for any other length.
    static std::optional<SetupDefaultRecord> decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const SetupDefaultRecord&, const SetupDefaultRecord&) = default;
};

} // namespace vordel::remotesetup
