/*
 * Tries each resolved address in order with a non-blocking connect, then polls for writability
 * alongside the wake eventfd, so a stop request or the deadline ends the wait within about a
 * second. A failed address moves on to the next one, while an interruption abandons all the
 * remaining addresses.
 */
#include "TcpConnector.h"

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace vordel::link {

namespace {

int millisecondsUntil(TcpConnector::Clock::time_point deadline)
{
    // Rounded up so that a fraction of a millisecond left still polls for 1 ms instead of spinning
    // with 0. Capped at 1000 so that stopped() is checked again at least once a second; e.g. 2.3 s
    // left gives 1000, and 0.4 ms left gives 1.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TcpConnector::Clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1000));
}

} // namespace

TcpConnector::Outcome TcpConnector::waitConnected(int fd, Clock::time_point deadline, WakeSignal& wake,
                                                  const AddressResolver::StopCheck& stopped)
{
    for (;;) {
        if (stopped())
            return Outcome::Interrupted;
        if (Clock::now() >= deadline)
            return Outcome::Interrupted;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, millisecondsUntil(deadline));
        if (ready < 0 && errno != EINTR)
            return Outcome::Failed;
        // Draining clears the eventfd so the next poll does not return at once; the loop then
        // checks stopped() again.
        if (fds[1].revents & POLLIN)
            wake.drain();
        if (fds[0].revents != 0) {
            int error = 0;
            socklen_t length = sizeof error;
            // Writability alone does not mean success, because POLLERR and POLLHUP also set
            // revents; SO_ERROR tells whether the connect actually completed.
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                return Outcome::Failed;
            return Outcome::Connected;
        }
    }
}

UniqueFd TcpConnector::connect(const std::vector<ResolvedAddress>& addresses, Clock::time_point deadline,
                               WakeSignal& wake, const AddressResolver::StopCheck& stopped)
{
    for (const auto& address : addresses) {
        UniqueFd socketFd(::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!socketFd)
            continue;
        const int rc = ::connect(socketFd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length);
        // EINPROGRESS is the normal reply of a non-blocking connect. Any other error skips this
        // address, and UniqueFd closes the socket.
        if (rc != 0 && errno != EINPROGRESS)
            continue;
        if (rc != 0) {
            const Outcome outcome = waitConnected(socketFd.get(), deadline, wake, stopped);
            // Interrupted covers both a stop and the deadline, so later addresses are not tried
            // once time has run out.
            if (outcome == Outcome::Interrupted)
                return {};
            if (outcome == Outcome::Failed)
                continue;
        }
        // Packets are small and answered at once: do not hold them back.
        const int one = 1;
        ::setsockopt(socketFd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return socketFd;
    }
    return {};
}

} // namespace vordel::link
