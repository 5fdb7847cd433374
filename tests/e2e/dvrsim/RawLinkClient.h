#pragma once

#include "wire/FrameHeader.h"
#include "wire/FrameParser.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dvrsimtest {

// A bare framing client for tests: a blocking TCP socket, frames written with
// the shared wire library and read back through its parser.
class RawLinkClient {
public:
    using Frame = vordel::linkwire::Frame;
    using FrameKind = vordel::linkwire::FrameKind;

    // Connects to address:port; `receiveBuffer` > 0 shrinks the socket's receive buffer first.
    RawLinkClient(const std::string& address, std::uint16_t port, int receiveBuffer = 0);
    ~RawLinkClient();
    RawLinkClient(const RawLinkClient&) = delete;
    RawLinkClient& operator=(const RawLinkClient&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool sendRaw(std::span<const std::uint8_t> bytes);
    bool send(FrameKind kind, std::uint16_t type = 0, std::span<const std::uint8_t> payload = {});
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload = {});

    // The next frame, or nullopt when none arrives in time, the peer closed or
    // its bytes break the framing (see closedByPeer() and wireError()).
    std::optional<Frame> next(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Skips keep-alives and frames of other kinds/types until a match.
    std::optional<Frame> waitFor(FrameKind kind, std::uint16_t type = 0,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // True once the peer has closed the connection (read returned 0 or failed).
    bool waitForClose(std::chrono::milliseconds timeout);
    bool closedByPeer() const { return m_peerClosed; }
    vordel::linkwire::WireError wireError() const { return m_parser.error(); }

    // INIT, then the version packet; returns its value.
    std::optional<std::uint32_t> greet();
    // Greets and logs in; returns the 32-byte reply.
    std::optional<std::vector<std::uint8_t>> login(const std::string& user, const std::string& password,
                                                   std::uint32_t kind);

private:
    bool readSome(std::chrono::milliseconds timeout);

    int m_fd = -1;
    bool m_peerClosed = false;
    vordel::linkwire::FrameParser m_parser;
};

std::vector<std::uint8_t> loginPayload(const std::string& user, const std::string& password, std::uint32_t kind);

} // namespace dvrsimtest
