/*
 * Runs a bare TCP client against the link port so tests can speak the frame protocol without the
 * link library. The constructor connects a blocking socket; send() encodes a frame with the shared
 * wire library and sendRaw() writes every byte of it. On the read side, readSome() feeds received
 * bytes into m_parser, next() hands out parsed frames, and waitFor() and waitForClose() build on
 * next() or readSome(). greet() and login() chain these into the INIT, version and login exchange;
 * each timeout is one deadline shared by all the reads made under it.
 */
#include "RawLinkClient.h"

#include "common/ByteWriter.h"
#include "wire/FramePayloads.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace dvrsimtest {

namespace wire = vordel::linkwire;
using Clock = std::chrono::steady_clock;

// Only numeric hosts and ports are accepted, so no name lookup happens, and only the first address
// returned is tried; any failure leaves m_fd at -1, which connected() reports.
RawLinkClient::RawLinkClient(const std::string& address, std::uint16_t port, int receiveBuffer)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    m_fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    // The receive buffer is set before connect() so the smaller size is in place for the whole
    // connection.
    if (receiveBuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (::connect(m_fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawLinkClient::~RawLinkClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Loops because send() may write only part of the span; EINTR retries, and MSG_NOSIGNAL makes a
// closed peer return an error instead of raising SIGPIPE.
bool RawLinkClient::sendRaw(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawLinkClient::send(FrameKind kind, std::uint16_t type, std::span<const std::uint8_t> payload)
{
    return sendRaw(wire::encodeFrame(kind, type, 0, payload));
}

bool RawLinkClient::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    return send(FrameKind::Packet, type, payload);
}

// A poll timeout returns false but leaves the connection usable; a recv of 0 or an error sets
// m_peerClosed for good, so every later call returns false at once.
bool RawLinkClient::readSome(std::chrono::milliseconds timeout)
{
    if (m_fd < 0 || m_peerClosed)
        return false;
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    std::uint8_t buffer[65536];
    const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0) {
        m_peerClosed = true;
        return false;
    }
    m_parser.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)));
    return true;
}

std::optional<RawLinkClient::Frame> RawLinkClient::next(std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    Frame frame;
    // Frames already buffered in the parser are returned before any new read, and the time left is
    // recomputed on each pass so several reads together never exceed `timeout`.
    while (!m_parser.next(frame)) {
        if (m_parser.error() != wire::WireError::None)
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0 || !readSome(left))
            return std::nullopt;
    }
    return frame;
}

// Frames that do not match are consumed and lost, so a caller cannot wait for them afterwards.
std::optional<RawLinkClient::Frame> RawLinkClient::waitFor(FrameKind kind, std::uint16_t type,
                                                           std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        auto frame = next(left);
        if (!frame)
            return std::nullopt;
        if (frame->header.kind == kind && frame->header.type == type)
            return frame;
    }
}

// Parsed frames are thrown away, and a framing error resets the parser; the loop ends only when
// the peer closes or the deadline passes.
bool RawLinkClient::waitForClose(std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    while (!m_peerClosed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        readSome(left);
        Frame ignored;
        while (m_parser.next(ignored)) {
        }
        if (m_parser.error() != wire::WireError::None)
            m_parser.reset();  // keep reading until the peer closes
    }
    return true;
}

// The version is the first four bytes of the type-85 packet; a payload shorter than four bytes
// counts as no reply.
std::optional<std::uint32_t> RawLinkClient::greet()
{
    if (!send(FrameKind::Init, 0, wire::encodeInit({1, 1048576, 2000})))
        return std::nullopt;
    const auto version = waitFor(FrameKind::Packet, 85);
    if (!version || version->payload.size() < 4)
        return std::nullopt;
    return vordel::getU32(version->payload.data());
}

// The reply payload is returned whole, and its size is left for the caller to check.
std::optional<std::vector<std::uint8_t>> RawLinkClient::login(const std::string& user, const std::string& password,
                                                              std::uint32_t kind)
{
    if (!greet() || !sendPacket(1, loginPayload(user, password, kind)))
        return std::nullopt;
    const auto reply = waitFor(FrameKind::Packet, 1);
    if (!reply)
        return std::nullopt;
    return reply->payload;
}

// The user name fills a 128-byte field at offset 0, the password a 128-byte field at offset 128,
// and the kind is a u32 at offset 260.
std::vector<std::uint8_t> loginPayload(const std::string& user, const std::string& password, std::uint32_t kind)
{
    vordel::ByteWriter out(272);
    out.text(0, user, 128).text(128, password, 128).u32(260, kind);
    return out.take();
}

} // namespace dvrsimtest
