#pragma once

#include "wire/FrameParser.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <sys/socket.h>

namespace linktest {

using namespace std::chrono_literals;

// A tiny recorder for link tests: listens on a loopback port the system
// picks, accepts one connection at a time and speaks the framing through the
// wire library. Every wait is bounded.
class LinkTestPeer {
public:
    // family AF_INET (127.0.0.1) or AF_INET6 (::1); backlog as for listen().
    explicit LinkTestPeer(int family = AF_INET, int backlog = 8);
    ~LinkTestPeer();
    LinkTestPeer(const LinkTestPeer&) = delete;
    LinkTestPeer& operator=(const LinkTestPeer&) = delete;

    bool listening() const { return m_listen >= 0; }
    std::uint16_t port() const { return m_port; }

    // Accepts the next connection (closing the current one).
    bool accept(std::chrono::milliseconds timeout = 5s);
    bool sendBytes(std::span<const std::uint8_t> bytes);
    bool sendFrame(vordel::linkwire::FrameKind kind, std::uint16_t type = 0, std::uint16_t channel = 0,
                   std::span<const std::uint8_t> payload = {});
    // The next frame; keep-alives are skipped unless asked for.
    std::optional<vordel::linkwire::Frame> readFrame(std::chrono::milliseconds timeout = 5s,
                                                     bool skipKeepAlive = true);
    // True when the client closed the connection within the timeout (frames before it are dropped).
    bool waitClosed(std::chrono::milliseconds timeout = 5s);
    void closeConnection();
    int connectionFd() const { return m_conn; }

private:
    int m_listen = -1;
    int m_conn = -1;
    std::uint16_t m_port = 0;
    vordel::linkwire::FrameParser m_parser;
};

} // namespace linktest
