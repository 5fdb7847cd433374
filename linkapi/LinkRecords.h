#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Records exchanged between the controls and the link library.

// The connect record, 284 bytes, zero-filled before use.
struct _tagConnectSocketInfo {
    char address[260];                 // 0: address in the multibyte code page, NUL-terminated (259 + NUL)
    std::uint32_t addressKind;         // 260: always 2
    std::uint32_t port;                // 264
    std::uint32_t connectTimeoutSec;   // 268: 30; a connect that hangs longer fails
    std::uint8_t streamFlag;           // 272: always 1
    std::uint8_t reserved273[3];
    std::uint32_t receiveBufferSize;   // 276: viewer 1048576, setup control 32768
    std::uint32_t reserved280;
};
static_assert(sizeof(_tagConnectSocketInfo) == 284);
static_assert(offsetof(_tagConnectSocketInfo, addressKind) == 260);
static_assert(offsetof(_tagConnectSocketInfo, port) == 264);
static_assert(offsetof(_tagConnectSocketInfo, connectTimeoutSec) == 268);
static_assert(offsetof(_tagConnectSocketInfo, streamFlag) == 272);
static_assert(offsetof(_tagConnectSocketInfo, receiveBufferSize) == 276);

namespace linkapi {

inline constexpr std::uint32_t kViewerReceiveSize = 1048576;
inline constexpr std::uint32_t kSetupReceiveSize = 32768;

// Fills a zeroed connect record; the address (already in the multibyte code
// page) is cut to 259 bytes.
inline _tagConnectSocketInfo makeConnectInfo(std::string_view address, std::uint32_t port,
                                             std::uint32_t receiveBufferSize)
{
    _tagConnectSocketInfo info;
    std::memset(&info, 0, sizeof info);
    const std::size_t length = address.size() < 259 ? address.size() : 259;
    std::memcpy(info.address, address.data(), length);
    info.addressKind = 2;
    info.port = port;
    info.connectTimeoutSec = 30;
    info.streamFlag = 1;
    info.receiveBufferSize = receiveBufferSize;
    return info;
}

} // namespace linkapi

// Describes one received packet or bulk message (wParam of the link messages).
struct SocketMsgInfo {
    std::uint32_t length;     // 0: payload length in bytes
    std::uint16_t channel;    // 4: link channel the packet came on
    std::uint16_t type;       // 6: packet type
    std::uint32_t sequence;   // 8: per-session message counter
    std::uint32_t reserved;   // 12
};
static_assert(sizeof(SocketMsgInfo) == 16);
static_assert(offsetof(SocketMsgInfo, type) == 6);

// Bulk data of one 1637 message (lParam): the bytes and their length.
struct StreamDataInfo {
    const std::uint8_t* data;  // 0
    std::uint32_t length;      // 8
    std::uint32_t reserved;    // 12
};
static_assert(offsetof(StreamDataInfo, data) == 0);
static_assert(offsetof(StreamDataInfo, length) == 8);
