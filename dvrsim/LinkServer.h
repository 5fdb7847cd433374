#pragma once

#include "dvrsim/LinkConnection.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/RecorderMedia.h"
#include "dvrsim/UniqueFd.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dvrsim {

// Accepts clients and runs every connection (LinkConnection) on one I/O
// thread with poll(), and fans live video out to them.
class LinkServer {
public:
    explicit LinkServer(Recorder& recorder);
    ~LinkServer();
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    // Binds `address`:`port` (IPv4, IPv6 or a host name; port 0 picks one) and
    // starts the I/O thread. False with `error` set when that fails.
    bool start(const std::string& address, std::uint16_t port, std::string& error);
    // Closes every connection and joins the thread; safe to call twice.
    void stop();
    // The port listened on (the picked one for port 0).
    std::uint16_t port() const { return m_port.load(); }
    // Open connections right now.
    std::size_t connectionCount() const { return m_connectionCount.load(); }

    // One encoded frame for every viewer; called from the media thread.
    void publishVideo(const EncodedFrame& frame);

private:
    using Clock = std::chrono::steady_clock;
    struct VideoItem {
        LinkConnection::Bytes bytes;
        bool keyFrame = false;
    };
    static constexpr std::size_t kInboxLimit = 8;

    void run(std::stop_token stop);
    void wake();
    void acceptClients(Clock::time_point now);
    void distributeVideo();
    // Runs the media while at least one viewer watches.
    void updateVideoProduction();
    int pollTimeoutMs(Clock::time_point now) const;

    Recorder& m_recorder;
    UniqueFd m_listener;
    UniqueFd m_wakeFd;
    std::atomic<std::uint16_t> m_port{0};
    std::atomic<std::size_t> m_connectionCount{0};
    std::uint64_t m_nextConnectionId = 1;                                   // I/O thread only
    std::map<std::uint64_t, std::unique_ptr<LinkConnection>> m_connections;  // I/O thread only

    bool m_producing = false;                                               // I/O thread only

    std::mutex m_inboxMutex;
    std::deque<VideoItem> m_inbox;  // guarded by m_inboxMutex

    std::jthread m_thread;
};

} // namespace dvrsim
