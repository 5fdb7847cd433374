#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vordel::remotesetup {

// The recorder's RS-232C settings (section 14). The control reads them with
// the menu information and never writes them back.
struct SerialSetup {
    static constexpr std::size_t kSize = 8;

    std::uint8_t marker = 0;       // holds 8
    std::uint8_t baudCode = 0;     // 4 = 9600, 6 = 19200, 7 = 38400, 8 = 57600, 9 = 115200
    std::uint8_t dataLength = 0;   // 0..3 = 5..8 bits
    std::uint8_t stopBits = 0;     // 0 = 1, 1 = 1.5, 2 = 2
    std::uint8_t parity = 0;       // 0 odd, 1 even, 2 none
    std::uint8_t flowControl = 0;  // 0 none, 1 software, 2 hardware

    // Decodes the section; nullopt when shorter than 8 bytes.
    static std::optional<SerialSetup> decode(std::span<const std::uint8_t> section);
    // Bits per second of the baud code, 0 for an unknown code.
    std::uint32_t baudRate() const;
    // Data bits 5..8, 0 for an unknown code.
    int dataBits() const { return dataLength <= 3 ? 5 + dataLength : 0; }
};

} // namespace vordel::remotesetup
