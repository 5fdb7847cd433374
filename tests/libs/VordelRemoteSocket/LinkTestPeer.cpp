/*
 * Runs a loopback test peer over plain POSIX sockets. The constructor binds a listening socket to
 * a port the system picks, accept takes one client connection at a time, and the send and read
 * methods move raw bytes or encoded frames over it. The listening socket, the current connection
 * and a frame parser that buffers partial input are the shared state. closeConnection resets the
 * parser together with the connection, so bytes left over from one client never become frames of
 * the next. Accepts and reads end at the caller's timeout.
 */
#include "LinkTestPeer.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace linktest {

using vordel::linkwire::Frame;
using vordel::linkwire::FrameKind;

LinkTestPeer::LinkTestPeer(int family, int backlog)
{
    // SOCK_CLOEXEC keeps the socket out of child processes. On any failure the constructor returns
    // early with m_listen still -1, which listening() reports.
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed storage leaves the port at 0, so bind takes any free port; getsockname below
    // reads back the one chosen.
    sockaddr_storage address{};
    socklen_t length = 0;
    // Any family other than AF_INET6 is treated as IPv4.
    if (family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *in4;
    }
    // If any step fails, the socket is closed and the peer is left not listening, with m_port
    // still 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, backlog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                      : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    m_listen = fd;
}

LinkTestPeer::~LinkTestPeer()
{
    closeConnection();
    if (m_listen >= 0)
        ::close(m_listen);
}

void LinkTestPeer::closeConnection()
{
    if (m_conn >= 0)
        ::close(m_conn);
    // Setting -1 stops a second call or the destructor from closing the descriptor again; the
    // parser drops any partly received frame with it.
    m_conn = -1;
    m_parser.reset();
}

bool LinkTestPeer::accept(std::chrono::milliseconds timeout)
{
    closeConnection();
    pollfd fd{m_listen, POLLIN, 0};
    // On a timeout or a poll error this reports failure without calling accept4, so accept does
    // not block past the timeout.
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    m_conn = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_conn >= 0;
}

bool LinkTestPeer::sendBytes(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // send may take only part of the span; the loop moves past what was sent and retries until
        // nothing is left. MSG_NOSIGNAL turns a write to a closed peer into an error return
        // instead of SIGPIPE.
        const ssize_t sent = ::send(m_conn, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

bool LinkTestPeer::sendFrame(FrameKind kind, std::uint16_t type, std::uint16_t channel,
                             std::span<const std::uint8_t> payload)
{
    return sendBytes(vordel::linkwire::encodeFrame(kind, type, channel, payload));
}

std::optional<Frame> LinkTestPeer::readFrame(std::chrono::milliseconds timeout, bool skipKeepAlive)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (;;) {
        Frame frame;
        // Frames already buffered from an earlier recv are returned before any new read; skipped
        // keep-alives are used up.
        while (m_parser.next(frame)) {
            if (!(skipKeepAlive && frame.header.kind == FrameKind::KeepAlive))
                return frame;
        }
        // Once the parser reports a wire error, no more bytes can produce a frame, so waiting is
        // pointless.
        if (m_parser.error() != vordel::linkwire::WireError::None)
            return std::nullopt;
        // The remaining time is recomputed on every pass, so several short reads still end at the
        // original deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd fd{m_conn, POLLIN, 0};
        // A poll timeout or error just loops back, and the deadline check above then ends the
        // wait.
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t got = ::recv(m_conn, buffer.data(), buffer.size(), 0);
        if (got <= 0)
            return std::nullopt;
        // Only the bytes actually received are fed; the parser holds incomplete frames until more
        // arrive.
        m_parser.feed(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
    }
}

bool LinkTestPeer::waitClosed(std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{m_conn, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        // Data that arrives is read and thrown away; only end of stream or a hard error counts as
        // closed.
        const ssize_t got = ::recv(m_conn, buffer.data(), buffer.size(), 0);
        // EINTR and EAGAIN are transient, so the wait goes on.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

} // namespace linktest
