#pragma once

#include "FrameHeader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Payloads the framing itself defines (INIT, menu sections and their writes).
namespace vordel::linkwire {

struct InitInfo {
    std::uint32_t version = kVersion;
    std::uint32_t receiveSize = 0;
    std::uint32_t keepAliveMs = 0;
};

struct MenuSectionView {
    std::uint32_t section = 0;
    std::span<const std::uint8_t> bytes;
};

struct MenuWriteView {
    std::uint32_t section = 0;
    std::uint32_t requestId = 0;
    std::span<const std::uint8_t> bytes;
};

struct MenuWriteAck {
    std::uint32_t section = 0;
    std::uint32_t requestId = 0;
    std::uint32_t result = 0;   // 1 stored, 0 refused
};

// The 16-byte INIT payload.
std::vector<std::uint8_t> encodeInit(const InitInfo& info);
// Empty when the payload is not exactly 16 bytes.
std::optional<InitInfo> decodeInit(std::span<const std::uint8_t> payload);

// Section number then bytes; the view points into `payload`.
std::vector<std::uint8_t> encodeMenuSection(std::uint32_t section, std::span<const std::uint8_t> bytes);
std::optional<MenuSectionView> decodeMenuSection(std::span<const std::uint8_t> payload);

std::vector<std::uint8_t> encodeMenuWrite(std::uint32_t section, std::uint32_t requestId,
                                          std::span<const std::uint8_t> bytes);
std::optional<MenuWriteView> decodeMenuWrite(std::span<const std::uint8_t> payload);

std::vector<std::uint8_t> encodeMenuWriteAck(const MenuWriteAck& ack);
std::optional<MenuWriteAck> decodeMenuWriteAck(std::span<const std::uint8_t> payload);

} // namespace vordel::linkwire
