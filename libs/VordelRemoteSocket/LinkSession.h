#pragma once

#include "DeliveryBudget.h"
#include "LinkOptions.h"
#include "PayloadPool.h"
#include "SendQueue.h"
#include "WakeSignal.h"
#include "linkapi/LinkRecords.h"
#include "platform/Window.h"
#include "wire/FrameParser.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vordel::link {

// One recorder link: a TCP connection served by one I/O thread that posts
// every outcome to the session window (docs/link-protocol.md). All public
// calls are safe from any thread; after disconnect() returns nothing more is
// posted for the connection it ended.
class LinkSession {
public:
    LinkSession(platform::Window* window, LinkOptions options = {});
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // Starts an attempt (outcome: message 1445). False when the record is
    // unusable or a connection is already up or being made.
    bool connect(const _tagConnectSocketInfo& info);
    // Queues the INIT frame; false unless connected.
    bool sendInit();
    // Queue one typed packet / one bulk frame; false unless connected, when
    // the payload is over the maximum or the send queue is full.
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload);
    bool sendBulk(std::uint16_t type, std::span<const std::uint8_t> payload);
    // Copies min(capacity, size) bytes of a received section, *length in:
    // capacity, out: copied. True only when the whole section fitted.
    bool readMenu(std::uint32_t section, std::uint8_t* buffer, std::uint32_t* length) const;
    // Sends a section and waits (bounded) for the recorder's acknowledgement;
    // true only when it accepted the bytes.
    bool writeMenu(std::uint32_t section, std::span<const std::uint8_t> bytes);
    // Ends the connection or attempt and waits for the I/O thread.
    void disconnect();
    bool connected() const;

private:
    using Clock = std::chrono::steady_clock;
    enum class State { Idle, Connecting, Connected, Closed };
    enum class EndReason { Stopped, PeerClosed, SocketError, ProtocolError, Silent, Stalled };
    struct Target {
        std::string host;
        std::uint16_t port = 0;
        Clock::time_point deadline;
    };
    struct PendingWrite {
        std::uint32_t section = 0;
        std::optional<std::uint32_t> result;
    };

    void run(Target target);
    EndReason serve(int fd);
    bool readSocket(int fd, linkwire::FrameParser& parser, std::vector<std::uint8_t>& buffer, bool& gotBytes,
                    EndReason& reason);
    bool writeSocket(int fd, bool& progressed, EndReason& reason);
    // Writes what is still queued, bounded in time, before a requested close.
    void flushBeforeClose(int fd);
    bool dispatch(linkwire::Frame&& frame);
    void deliver(linkwire::Frame&& frame, std::uint32_t messageId, bool bulk);
    void post(platform::Message message);
    // Posts a parameterless notification (talk channel, menu state).
    void postNotice(std::uint32_t messageId);
    bool enqueue(std::vector<std::uint8_t> frame);
    // Keeps a section's newest copy (m_mutex held); false, nothing kept, when
    // the store would go beyond its limit.
    bool storeSection(std::uint32_t section, std::span<const std::uint8_t> bytes);
    bool stopRequested() const;

    platform::Window* const m_window;
    const LinkOptions m_options;
    const std::shared_ptr<WakeSignal> m_wake;
    const std::shared_ptr<DeliveryBudget> m_budget;
    const std::shared_ptr<PayloadPool> m_pool;

    std::mutex m_controlMutex;   // serialises connect and disconnect; taken before m_mutex
    std::thread m_thread;        // guarded by m_controlMutex

    mutable std::mutex m_mutex;
    std::condition_variable m_menuAcked;                        // waits on m_pendingWrites and m_state
    State m_state = State::Idle;                                // guarded by m_mutex
    bool m_stop = false;                                        // guarded by m_mutex
    std::uint64_t m_generation = 0;                             // guarded by m_mutex
    SendQueue m_sendQueue;                                      // guarded by m_mutex
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_sections;   // guarded by m_mutex
    std::size_t m_sectionBytes = 0;   // m_sections' cost against menuStoreLimit, guarded by m_mutex
    std::map<std::uint32_t, PendingWrite> m_pendingWrites;     // request id -> write, guarded by m_mutex
    std::uint32_t m_nextRequestId = 0;                          // guarded by m_mutex
    std::uint32_t m_receiveSize = 0;                            // guarded by m_mutex

    std::uint32_t m_sequence = 0;     // I/O thread only
    bool m_largeFrames = false;       // I/O thread only: the last frame had a large payload
};

} // namespace vordel::link
