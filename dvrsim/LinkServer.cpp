/*
 * Runs the link server. start resolves and binds a non-blocking listener, creates an eventfd used
 * for wake-ups and starts run on the I/O thread. Each turn of run rebuilds the poll set, polls
 * until the earliest connection deadline, handles read and write readiness, fans out queued video,
 * runs timers, removes finished connections, turns video production on or off and accepts new
 * clients. publishVideo is called from the media thread. It puts one shared buffer per frame into
 * a mutex-guarded inbox of at most kInboxLimit items and wakes the loop; m_connections itself is
 * touched only on the I/O thread.
 */
#include "dvrsim/LinkServer.h"

#include "dvrsim/PacketTypes.h"
#include "dvrsim/RecorderPackets.h"
#include "platform/ThreadName.h"
#include "wire/FrameHeader.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dvrsim {

namespace wire = vordel::linkwire;

LinkServer::LinkServer(Recorder& recorder) : m_recorder(recorder) {}

LinkServer::~LinkServer()
{
    // Joining here stops the thread before the members it uses are destroyed.
    stop();
}

bool LinkServer::start(const std::string& address, std::uint16_t port, std::string& error)
{
    addrinfo hints{};
    // AF_UNSPEC lets the address resolve to IPv4 or IPv6; AI_NUMERICSERV fits the service, which
    // is always the decimal port.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = "bad address " + address + ": " + ::gai_strerror(rc);
        return false;
    }
    // The result list is freed on every return path below.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);

    // Only the first resolved address is tried.
    UniqueFd listener(::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener.valid()) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // SO_REUSEADDR lets a restarted server bind the port again while old connections are still in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listener.get(), found->ai_addr, found->ai_addrlen) != 0 || ::listen(listener.get(), 16) != 0) {
        error = "cannot listen on " + address + " port " + service + ": " + std::strerror(errno);
        return false;
    }
    // With port 0 the kernel picks the port; getsockname reads it back, and the atomic lets port()
    // return it on other threads.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

    m_wakeFd.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!m_wakeFd.valid()) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    // The listener is kept only after every step has succeeded; on an earlier failure the local
    // UniqueFd closes it. The thread starts last, so it sees both descriptors set.
    m_listener = std::move(listener);
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    return true;
}

void LinkServer::stop()
{
    // A server that never started, or was already joined, is not joinable; this makes a second
    // call harmless.
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    // Without the wake, run could sit in poll for up to its 1 s timeout before it sees the stop
    // request.
    wake();
    m_thread.join();
}

void LinkServer::wake()
{
    if (!m_wakeFd.valid())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFd.get(), &one, sizeof one);
}

void LinkServer::publishVideo(const EncodedFrame& frame)
{
    // Stream info packet and bulk frame in one buffer, shared by every viewer.
    const auto info = packets::encodeStreamInfo(frame.keyFrame, frame.timestampMs, frame.frameRate);
    // The buffer is the info packet frame followed by the bulk frame that carries the encoded
    // data, and it is reserved to the exact total size.
    const auto infoHeader = wire::encodeHeader({wire::FrameKind::Packet, ptype::kStreamInfo, 0,
                                                static_cast<std::uint32_t>(info.size())});
    const auto bulkHeader = wire::encodeHeader({wire::FrameKind::Bulk, ptype::kStreamInfo, 0,
                                                static_cast<std::uint32_t>(frame.data.size())});
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    bytes->reserve(infoHeader.size() + info.size() + bulkHeader.size() + frame.data.size());
    bytes->insert(bytes->end(), infoHeader.begin(), infoHeader.end());
    bytes->insert(bytes->end(), info.begin(), info.end());
    bytes->insert(bytes->end(), bulkHeader.begin(), bulkHeader.end());
    bytes->insert(bytes->end(), frame.data.begin(), frame.data.end());
    {
        std::lock_guard lock(m_inboxMutex);
        if (m_inbox.size() >= kInboxLimit)
            m_inbox.pop_front();  // the I/O thread is behind: the oldest frame goes
        m_inbox.push_back(VideoItem{std::move(bytes), frame.keyFrame});
    }
    // The wake happens outside the lock; the loop then takes the inbox in distributeVideo.
    wake();
}

void LinkServer::distributeVideo()
{
    std::deque<VideoItem> items;
    {
        std::lock_guard lock(m_inboxMutex);
        // Swapping holds the lock only for the swap, so the media thread is not blocked while
        // frames are offered.
        items.swap(m_inbox);
    }
    // Every connection is offered every item. offerVideo ignores non-viewers, and viewers share
    // one buffer through the shared_ptr, so the bytes are not copied per viewer.
    for (const VideoItem& item : items)
        for (auto& [id, connection] : m_connections)
            connection->offerVideo(item.bytes, item.keyFrame);
}

void LinkServer::acceptClients(Clock::time_point now)
{
    while (true) {
        // Accepts until accept4 fails, so one readiness event takes the whole backlog.
        UniqueFd client(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client.valid())
            return;  // EAGAIN or a transient error: poll again later
        const int yes = 1;
        ::setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Ids start at 1 and are never reused, so the map keeps connections in accept order.
        const std::uint64_t id = m_nextConnectionId++;
        m_connections.emplace(id, std::make_unique<LinkConnection>(std::move(client), id, m_recorder, now));
        m_recorder.count([](SimulatorStats& s) { ++s.connectionsAccepted; });
    }
}

int LinkServer::pollTimeoutMs(Clock::time_point now) const
{
    Clock::time_point due = now + std::chrono::seconds(1);
    for (const auto& [id, connection] : m_connections)
        due = std::min(due, connection->nextDue(now));
    // Example: a deadline 250.3 ms away rounds up to 251 ms; a deadline already past gives a
    // negative value, clamped to 0. The one-second cap bounds every wait.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 1000));
}

void LinkServer::run(std::stop_token stop)
{
    platform::setCurrentThreadName("sim-link");
    std::vector<pollfd> fds;
    std::vector<LinkConnection*> polled;
    while (!stop.stop_requested()) {
        fds.clear();
        polled.clear();
        // Slots 0 and 1 are fixed, so connection i sits at fds[i + 2], matching polled[i].
        fds.push_back({m_listener.get(), POLLIN, 0});
        fds.push_back({m_wakeFd.get(), POLLIN, 0});
        for (auto& [id, connection] : m_connections) {
            fds.push_back({connection->fd(), connection->pollEvents(), 0});
            polled.push_back(connection.get());
        }
        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs(Clock::now()));
        if (ready < 0 && errno != EINTR)
            break;
        const auto now = Clock::now();
        // Reading resets the eventfd counter; otherwise the fd would stay readable and poll would
        // spin.
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(m_wakeFd.get(), &count, sizeof count);
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            const short revents = fds[i + 2].revents;
            // Hang-up and error go to onReadable, where recv returns 0 or the error and the
            // connection closes.
            if (revents & (POLLIN | POLLHUP | POLLERR))
                polled[i]->onReadable(now);
            if (revents & POLLOUT)
                polled[i]->onWritable(now);
        }
        distributeVideo();
        for (auto& [id, connection] : m_connections) {
            connection->onTimers(now);
            connection->onWritable(now);  // push out what the timers and video queued
        }
        // Removal waits until every callback of the turn has run; polled is rebuilt next turn, so
        // no pointer to an erased connection is used.
        std::erase_if(m_connections, [](const auto& entry) { return entry.second->finished(); });
        // This runs after removal, so the loss of the last viewer stops production in the same
        // turn.
        updateVideoProduction();
        // New clients are accepted last and join the poll set from the next turn.
        if (fds[0].revents & POLLIN)
            acceptClients(now);
        m_connectionCount = m_connections.size();
    }
    // Destroying the connections ends their sessions; the update that follows stops the media if
    // it was running.
    m_connections.clear();
    m_connectionCount = 0;
    updateVideoProduction();
}

void LinkServer::updateVideoProduction()
{
    const bool wanted = std::any_of(m_connections.begin(), m_connections.end(),
                                    [](const auto& entry) { return entry.second->wantsVideo(); });
    // Only a change acts, so the media is started or stopped once per switch, not every turn.
    if (wanted == m_producing)
        return;
    m_producing = wanted;
    if (wanted) {
        // A recorder without video refuses; it is not asked again until the viewers come back.
        m_recorder.media().startVideo([this](const EncodedFrame& frame) { publishVideo(frame); });
    } else {
        m_recorder.media().stopVideo();
        // Emptying the inbox keeps old frames from reaching viewers when production starts again.
        std::lock_guard lock(m_inboxMutex);
        m_inbox.clear();
    }
}

} // namespace dvrsim
