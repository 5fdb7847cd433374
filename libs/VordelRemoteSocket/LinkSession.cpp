/*
 * Runs one client link to a recorder. connect() starts an I/O thread whose run() resolves and
 * connects within the deadline; serve() then polls the socket and a WakeSignal, writing the shared
 * send queue and parsing incoming frames. Application threads enqueue frames under m_mutex and
 * signal the wake. Received packets and notices are posted to the window with a Delivery payload
 * that holds its charge on the DeliveryBudget until the window drops it, and serve() stops reading
 * while the budget is full. Recorder-pushed menu sections are stored for readMenu, and writeMenu
 * blocks on m_menuAcked until its acknowledgement, a new connection or a stop.
 */
#include "LinkSession.h"

#include "AddressResolver.h"
#include "TcpConnector.h"
#include "common/Messages.h"
#include "platform/ThreadName.h"
#include "wire/FramePayloads.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace vordel::link {

namespace {

using linkwire::FrameKind;
namespace msg = vordel::msg;

// The message posted for a Packet frame, indexed by the frame's channel.
constexpr std::array<std::uint32_t, linkwire::kChannelCount> kPacketMessages = {
    msg::LINK_PACKET, msg::LINK_PACKET_2, msg::LINK_PACKET_3, msg::LINK_PACKET_4};
constexpr std::array<std::uint32_t, linkwire::kChannelCount> kMenuInvalidMessages = {
    msg::LINK_MENU_INVALID_1, msg::LINK_MENU_INVALID_2, msg::LINK_MENU_INVALID_3, msg::LINK_MENU_INVALID_4};
constexpr std::uint32_t kDefaultConnectTimeoutSec = 30;
constexpr std::uint32_t kLongestConnectTimeoutSec = 3600;
// Reads that fill this buffer are fed to the parser; payload rests of kDirectReadMin or more
// bypass it.
constexpr std::size_t kReadBufferSize = 256 * 1024;
constexpr std::size_t kDirectReadMin = 16 * 1024;   // payload rest worth reading without a copy
constexpr std::size_t kHeaderReadMin = 64 * 1024;   // frames large enough to read their header alone
// Both per-wake limits bound one pass, so reading, writing and the timeout checks in serve() take
// turns.
constexpr int kReadsPerWake = 16;
constexpr int kWritesPerWake = 64;
// Frames queued before a disconnect (the stop packet, the last keys) still go
// out before the socket closes, within this bound.
constexpr auto kFlushOnStop = std::chrono::milliseconds(500);

// What a posted packet or bulk message owns: the records wParam and lParam
// point at and the bytes. Returns its bytes to the delivery budget when the
// window is done with the message.
struct Delivery {
    SocketMsgInfo info{};
    StreamDataInfo stream{};
    std::vector<std::uint8_t> bytes;
    // Released exactly once, in the destructor.
    std::size_t charged = 0;   // what this message counts against the budget
    std::shared_ptr<DeliveryBudget> budget;
    std::shared_ptr<PayloadPool> pool;

    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    // Runs on whichever thread drops the last reference to the message payload, possibly after the
    // session is gone. The shared budget and pool keep that safe to do.
    ~Delivery()
    {
        if (budget)
            budget->release(charged);
        if (pool)
            pool->give(std::move(bytes));
    }
};

int pollTimeoutMs(std::chrono::steady_clock::time_point wakeAt)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - std::chrono::steady_clock::now());
    // ceil keeps poll from waking just before the deadline and spinning; for example, 1.2 ms left
    // becomes 2. The 0..1000 clamp means a passed deadline does not wait and the loop wakes at
    // least once a second.
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
}

} // namespace

LinkSession::LinkSession(platform::Window* window, LinkOptions options)
    : m_window(window),
      m_options(options),
      m_wake(std::make_shared<WakeSignal>()),
      m_budget(std::make_shared<DeliveryBudget>(options.deliveryLimit, m_wake)),
      m_pool(std::make_shared<PayloadPool>(options.payloadPoolBytes)),
      m_sendQueue(options.sendQueueLimit)
{
}

LinkSession::~LinkSession()
{
    // disconnect() stops and joins the I/O thread before any member is destroyed.
    disconnect();
}

bool LinkSession::connect(const _tagConnectSocketInfo& info)
{
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_mutex);
        // A connect while one is already in progress or up is refused.
        if (m_state == State::Connecting || m_state == State::Connected)
            return false;
    }
    // run() never takes m_controlMutex, so joining while holding it cannot deadlock.
    if (m_thread.joinable())
        m_thread.join();   // the I/O thread of a connection that has ended

    Target target;
    // strnlen stops at size minus one, so an unterminated address field is never read past its
    // last-but-one byte.
    target.host.assign(info.address, ::strnlen(info.address, sizeof info.address - 1));
    if (target.host.empty() || info.port == 0 || info.port > 65535)
        return false;
    target.port = static_cast<std::uint16_t>(info.port);
    // Zero means the 30 s default, and larger values are capped at an hour; for example, 7200
    // becomes 3600.
    const std::uint32_t timeoutSec = info.connectTimeoutSec == 0
        ? kDefaultConnectTimeoutSec
        : std::min(info.connectTimeoutSec, kLongestConnectTimeoutSec);
    target.deadline = Clock::now() + std::chrono::seconds(timeoutSec);

    {
        std::lock_guard lock(m_mutex);
        m_state = State::Connecting;
        m_stop = false;
        // The new generation makes any writeMenu still waiting on the previous connection give up.
        ++m_generation;
        m_sendQueue.clear();
        m_sections.clear();
        m_sectionBytes = 0;
        m_pendingWrites.clear();
        m_receiveSize = info.receiveBufferSize;
    }
    // Drops wake signals left from an earlier connection, so the new thread does not wake for
    // them.
    m_wake->drain();
    try {
        m_thread = std::thread(&LinkSession::run, this, std::move(target));
    } catch (const std::system_error&) {
        std::lock_guard lock(m_mutex);
        // On thread creation failure the state returns to Idle, so a later connect can try again.
        m_state = State::Idle;
        return false;
    }
    return true;
}

void LinkSession::disconnect()
{
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_mutex);
        // Once m_stop is set, post() forwards nothing more to the window.
        m_stop = true;
    }
    // Wakes writeMenu waiters and the I/O thread's poll so both see m_stop.
    m_menuAcked.notify_all();
    m_wake->signal();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    m_state = State::Idle;
    // Whatever flushBeforeClose did not send is dropped here.
    m_sendQueue.clear();
}

bool LinkSession::connected() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Connected;
}

bool LinkSession::stopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stop;
}

bool LinkSession::enqueue(std::vector<std::uint8_t> frame)
{
    {
        std::lock_guard lock(m_mutex);
        // Frames are accepted only while connected and not stopping; a refused push is reported as
        // a failed send.
        if (m_state != State::Connected || m_stop)
            return false;
        if (!m_sendQueue.push(std::move(frame)))
            return false;
    }
    // The signal wakes the I/O thread's poll so it adds POLLOUT for the new frame.
    m_wake->signal();
    return true;
}

bool LinkSession::sendInit()
{
    linkwire::InitInfo init;
    {
        std::lock_guard lock(m_mutex);
        init.receiveSize = m_receiveSize;
    }
    init.keepAliveMs = static_cast<std::uint32_t>(m_options.keepAliveInterval.count());
    // The Init frame carries the caller's receive size and the keep-alive interval in
    // milliseconds.
    return enqueue(linkwire::encodeFrame(FrameKind::Init, 0, 0, linkwire::encodeInit(init)));
}

bool LinkSession::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    // A payload over maxPayload is refused before it is encoded.
    if (payload.size() > m_options.maxPayload)
        return false;
    return enqueue(linkwire::encodeFrame(FrameKind::Packet, type, 0, payload));
}

bool LinkSession::sendBulk(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    if (payload.size() > m_options.maxPayload)
        return false;
    return enqueue(linkwire::encodeFrame(FrameKind::Bulk, type, 0, payload));
}

bool LinkSession::readMenu(std::uint32_t section, std::uint8_t* buffer, std::uint32_t* length) const
{
    if (!length)
        return false;
    // *length is the capacity on entry and the count copied on return; it is cleared first so
    // every failure reports 0.
    const std::uint32_t capacity = *length;
    *length = 0;
    std::lock_guard lock(m_mutex);
    const auto it = m_sections.find(section);
    if (it == m_sections.end())
        return false;
    const auto& bytes = it->second;
    const std::size_t count = std::min<std::size_t>(capacity, bytes.size());
    if (count > 0 && !buffer)
        return false;
    if (count > 0)
        std::memcpy(buffer, bytes.data(), count);
    *length = static_cast<std::uint32_t>(count);
    // True only when the whole section fitted; a 100-byte section with capacity 40 copies 40 bytes
    // and returns false.
    return count == bytes.size();
}

bool LinkSession::writeMenu(std::uint32_t section, std::span<const std::uint8_t> bytes)
{
    // Leaves room within maxPayload for the section and request id that encodeMenuWrite adds.
    if (bytes.size() > m_options.maxPayload - linkwire::kMenuWritePrefix)
        return false;
    std::unique_lock lock(m_mutex);
    if (m_state != State::Connected || m_stop)
        return false;
    const std::uint64_t generation = m_generation;
    std::uint32_t id = ++m_nextRequestId;
    // Zero is skipped when the counter wraps, so a request id is never 0.
    if (id == 0)
        id = ++m_nextRequestId;
    if (!m_sendQueue.push(linkwire::encodeFrame(FrameKind::MenuWrite, 0, 0,
                                                linkwire::encodeMenuWrite(section, id, bytes))))
        return false;
    // dispatch records acks under m_mutex, and this lock is held from the push until wait_for
    // releases it, so an ack cannot be missed.
    m_pendingWrites[id] = PendingWrite{section, std::nullopt};
    m_wake->signal();

    // The wait ends on an ack, the timeout, a stop, a closed link or a new connection; a missing
    // entry also counts as done.
    m_menuAcked.wait_for(lock, m_options.menuAckTimeout, [&] {
        if (generation != m_generation || m_state != State::Connected || m_stop)
            return true;
        const auto it = m_pendingWrites.find(id);
        return it == m_pendingWrites.end() || it->second.result.has_value();
    });
    // A newer connection cleared m_pendingWrites, so its entries belong to other writes and are
    // left alone.
    if (generation != m_generation)
        return false;
    std::optional<std::uint32_t> result;
    if (const auto it = m_pendingWrites.find(id); it != m_pendingWrites.end()) {
        result = it->second.result;
        m_pendingWrites.erase(it);
    }
    // Only a result of 1 is success; a timeout, a mismatched section (stored as 0) or a lost entry
    // all fail.
    if (result != 1u)
        return false;
    // The recorder took the bytes. When the store has no room for them, an
    // older copy must not be read back as if it were current.
    if (!storeSection(section, bytes)) {
        if (const auto old = m_sections.find(section); old != m_sections.end()) {
            m_sectionBytes -= old->second.size() + kMenuSectionOverhead;
            m_sections.erase(old);
        }
    }
    return true;
}

bool LinkSession::storeSection(std::uint32_t section, std::span<const std::uint8_t> bytes)
{
    // The caller holds m_mutex. Replacing a section first gives back the cost of the old copy.
    const auto it = m_sections.find(section);
    const std::size_t replaced = it == m_sections.end() ? 0 : it->second.size() + kMenuSectionOverhead;
    const std::size_t cost = bytes.size() + kMenuSectionOverhead;
    // For example, with a limit of 1000 and 900 bytes used by other sections, a 100-byte section
    // costs 164 and 900 > 836, so it is refused.
    const std::size_t others = m_sectionBytes - replaced;
    // The first test keeps limit minus cost from underflowing; comparing against it keeps the sum
    // from overflowing.
    if (cost > m_options.menuStoreLimit || others > m_options.menuStoreLimit - cost)
        return false;
    m_sections[section].assign(bytes.begin(), bytes.end());
    m_sectionBytes = others + cost;
    return true;
}

void LinkSession::postNotice(std::uint32_t messageId)
{
    // No parameters, but the message still counts against the budget.
    auto token = std::make_shared<Delivery>();
    // Even a notice with no data holds kDeliveryOverhead, so a flood of notices also closes the
    // budget.
    token->charged = kDeliveryOverhead;
    m_budget->charge(token->charged);
    token->budget = m_budget;
    post(platform::Message{messageId, 0, 0, std::move(token)});
}

void LinkSession::post(platform::Message message)
{
    std::lock_guard lock(m_mutex);
    // After a stop the message is dropped instead, and its payload's destructor returns the charge
    // at once.
    if (!m_stop)
        m_window->post(std::move(message));
}

void LinkSession::run(Target target)
{
    platform::setCurrentThreadName("link-io");
    // Sequence numbers restart on each connection; the first delivered message gets 1.
    m_sequence = 0;
    const auto stopped = [this] { return stopRequested(); };
    UniqueFd socketFd;
    const auto addresses = AddressResolver::resolve(target.host, target.port, target.deadline, m_wake, stopped);
    if (!addresses.empty())
        socketFd = TcpConnector::connect(addresses, target.deadline, *m_wake, stopped);
    {
        std::lock_guard lock(m_mutex);
        // A stop during connecting posts nothing; disconnect() sets Idle, and socketFd closes on
        // return.
        if (m_stop)
            return;
        m_state = socketFd ? State::Connected : State::Closed;
        // Posted under the lock, so a disconnect cannot set m_stop between the check and the post.
        m_window->post(msg::LINK_CONNECT_RESULT, socketFd ? 1 : 0, 0);
        if (!socketFd)
            return;
    }

    serve(socketFd.get());
    socketFd.reset();   // let the recorder see the close before the window hears of it
    {
        std::lock_guard lock(m_mutex);
        m_state = State::Closed;
        m_sendQueue.clear();
        // A requested disconnect does not produce LINK_CLOSED.
        if (!m_stop)
            m_window->post(msg::LINK_CLOSED);
    }
    // Wakes writeMenu waiters so they see the Closed state.
    m_menuAcked.notify_all();
}

LinkSession::EndReason LinkSession::serve(int fd)
{
    linkwire::FrameParser parser(m_options.maxPayload);
    // The parser draws payload buffers from the pool, and each Delivery returns them after the
    // window is done.
    parser.setPayloadAllocator([pool = m_pool](std::size_t size) { return pool->take(size); });
    std::vector<std::uint8_t> buffer(kReadBufferSize);
    m_largeFrames = false;
    auto now = Clock::now();
    auto lastReceived = now;
    auto lastSent = now;
    auto lastProgress = now;
    for (;;) {
        bool hasOutput = false;
        bool stop = false;
        {
            std::lock_guard lock(m_mutex);
            stop = m_stop;
            // A keep-alive is queued only when nothing else is waiting and keepAliveInterval has
            // passed since the last progress.
            if (!stop && m_sendQueue.empty() && now - lastSent >= m_options.keepAliveInterval)
                m_sendQueue.push(linkwire::encodeFrame(FrameKind::KeepAlive, 0, 0));
            hasOutput = !m_sendQueue.empty();
        }
        if (stop) {
            flushBeforeClose(fd);
            return EndReason::Stopped;
        }
        const bool canRead = m_budget->open();
        if (!canRead)
            lastReceived = now;   // the window is behind: the recorder's silence is ours
        // With nothing to send there is no stall to measure, so the stall clock is held at now.
        if (!hasOutput)
            lastProgress = now;
        if (now - lastReceived >= m_options.silenceTimeout)
            return EndReason::Silent;
        if (now - lastProgress >= m_options.stallTimeout)
            return EndReason::Stalled;

        // With output queued the keep-alive is due anyway; wait for writability instead.
        const auto wakeAt = std::min(lastReceived + m_options.silenceTimeout,
                                     hasOutput ? lastProgress + m_options.stallTimeout
                                               : lastSent + m_options.keepAliveInterval);
        // POLLIN is dropped while the budget is closed, so unread data stays in the socket until
        // the window catches up.
        const short events = static_cast<short>((canRead ? POLLIN : 0) | (hasOutput ? POLLOUT : 0));
        pollfd fds[2] = {{fd, events, 0}, {m_wake->fd(), POLLIN, 0}};
        // An interrupted poll leaves revents zero and just goes round the loop again.
        if (::poll(fds, 2, pollTimeoutMs(wakeAt)) < 0 && errno != EINTR)
            return EndReason::SocketError;
        now = Clock::now();
        if (fds[1].revents & POLLIN)
            m_wake->drain();

        EndReason reason = EndReason::Stopped;
        const short revents = fds[0].revents;
        if (revents & (POLLIN | POLLHUP | POLLERR)) {
            // While reading is paused, pending data cannot be drained on a hang-up or error, so
            // the link ends at once.
            if (!canRead)
                return (revents & POLLERR) ? EndReason::SocketError : EndReason::PeerClosed;
            bool gotBytes = false;
            if (!readSocket(fd, parser, buffer, gotBytes, reason))
                return reason;
            if (gotBytes)
                lastReceived = now;
        }
        if (revents & POLLOUT) {
            bool progressed = false;
            if (!writeSocket(fd, progressed, reason))
                return reason;
            if (progressed) {
                lastProgress = now;
                lastSent = now;
            }
        }
    }
}

bool LinkSession::readSocket(int fd, linkwire::FrameParser& parser, std::vector<std::uint8_t>& buffer,
                             bool& gotBytes, EndReason& reason)
{
    // The loop also stops early when a delivery closes the budget partway through the batch.
    for (int i = 0; i < kReadsPerWake && m_budget->open(); ++i) {
        const auto space = parser.payloadSpace();
        // A direct read lands in the current frame's own payload buffer when at least
        // kDirectReadMin of it remains.
        const bool direct = space.size() >= kDirectReadMin;
        std::uint8_t* target = direct ? space.data() : buffer.data();
        std::size_t wanted = direct ? space.size() : buffer.size();
        // While large frames flow, read just the next header so that its
        // payload goes straight into its own buffer instead of being copied.
        if (!direct && m_largeFrames && !parser.midFrame())
            wanted = linkwire::kHeaderSize;
        const ssize_t got = ::recv(fd, target, wanted, 0);
        // recv returning 0 means the recorder shut down its side.
        if (got == 0) {
            reason = EndReason::PeerClosed;
            return false;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            reason = EndReason::SocketError;
            return false;
        }
        gotBytes = true;
        if (direct)
            parser.commitPayload(static_cast<std::size_t>(got));
        else
            parser.feed(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
        linkwire::Frame frame;
        while (parser.next(frame)) {
            // The flag follows the last frame; a payload of 64 KiB or more switches the next reads
            // to header-only.
            m_largeFrames = frame.payload.size() >= kHeaderReadMin;
            if (!dispatch(std::move(frame))) {
                reason = EndReason::ProtocolError;
                return false;
            }
        }
        if (parser.error() != linkwire::WireError::None) {
            reason = EndReason::ProtocolError;
            return false;
        }
        // A short read most likely means the socket is drained.
        if (static_cast<std::size_t>(got) < wanted)
            return true;   // the socket is most likely drained
    }
    return true;
}

void LinkSession::flushBeforeClose(int fd)
{
    // Queued frames get at most kFlushOnStop to go out before the socket closes.
    const auto deadline = Clock::now() + kFlushOnStop;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_sendQueue.empty())
                return;
        }
        pollfd pfd{fd, POLLOUT, 0};
        // A timeout, an error or no POLLOUT ends the flush with frames still queued.
        if (::poll(&pfd, 1, pollTimeoutMs(deadline)) <= 0 || !(pfd.revents & POLLOUT))
            return;
        bool progressed = false;
        EndReason reason = EndReason::Stopped;
        if (!writeSocket(fd, progressed, reason) || Clock::now() >= deadline)
            return;
    }
}

bool LinkSession::writeSocket(int fd, bool& progressed, EndReason& reason)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < kWritesPerWake && !m_sendQueue.empty(); ++i) {
        const auto chunk = m_sendQueue.front();
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT
        // keeps a send made under m_mutex from blocking.
        const ssize_t sent = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // consume() removes only what send() took, so a partial send resumes at the right byte
            // on the next pass.
            m_sendQueue.consume(static_cast<std::size_t>(sent));
            progressed = true;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // A send returning 0, or any error other than EINTR or EAGAIN, ends the link.
        reason = EndReason::SocketError;
        return false;
    }
    return true;
}

bool LinkSession::dispatch(linkwire::Frame&& frame)
{
    const auto& header = frame.header;
    switch (header.kind) {
    case FrameKind::Init:
    case FrameKind::MenuWrite:
        return false;   // only a client sends these
    case FrameKind::Packet:
        // The frame's channel selects which packet message the window receives.
        deliver(std::move(frame), kPacketMessages[header.channel], false);
        return true;
    case FrameKind::Bulk:
        deliver(std::move(frame), msg::LINK_STREAM_DATA, true);
        return true;
    case FrameKind::KeepAlive:
        return true;
    case FrameKind::TalkOpen:
        postNotice(msg::LINK_TALK_READY);
        return true;
    case FrameKind::TalkClose:
        postNotice(msg::LINK_TALK_CLOSED);
        return true;
    case FrameKind::MenuInvalid:
        postNotice(kMenuInvalidMessages[header.channel]);
        return true;
    case FrameKind::MenuTimer:
        postNotice(msg::LINK_MENU_TIMER);
        return true;
    case FrameKind::MenuSection: {
        const auto section = linkwire::decodeMenuSection(frame.payload);
        if (!section)
            return false;
        std::lock_guard lock(m_mutex);
        // A recorder pushing sections without end is broken: drop the link.
        return storeSection(section->section, section->bytes);
    }
    case FrameKind::MenuWriteAck: {
        const auto ack = linkwire::decodeMenuWriteAck(frame.payload);
        if (!ack)
            return false;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_pendingWrites.find(ack->requestId);
            // Acks for unknown ids and repeated acks for the same write are ignored.
            if (it == m_pendingWrites.end() || it->second.result)
                return true;   // not awaited: ignored
            // An ack naming a different section than the write is recorded as 0, a failure.
            it->second.result = ack->section == it->second.section ? ack->result : 0u;
        }
        m_menuAcked.notify_all();
        return true;
    }
    }
    // Any frame kind not handled above is treated as a protocol error.
    return false;
}

void LinkSession::deliver(linkwire::Frame&& frame, std::uint32_t messageId, bool bulk)
{
    auto delivery = std::make_shared<Delivery>();
    delivery->bytes = std::move(frame.payload);
    delivery->info.length = static_cast<std::uint32_t>(delivery->bytes.size());
    delivery->info.channel = frame.header.channel;
    delivery->info.type = frame.header.type;
    delivery->info.sequence = ++m_sequence;
    // An empty payload gives a null data pointer.
    delivery->stream.data = delivery->bytes.empty() ? nullptr : delivery->bytes.data();
    delivery->stream.length = delivery->info.length;
    // For example, a 1000-byte payload charges 1256 against the budget.
    delivery->charged = delivery->bytes.size() + kDeliveryOverhead;
    m_budget->charge(delivery->charged);
    delivery->budget = m_budget;
    delivery->pool = m_pool;

    platform::Message message;
    message.id = messageId;
    // wParam and lParam point into the Delivery, so they stay valid only while the message's
    // payload holds it.
    message.wParam = reinterpret_cast<platform::WParam>(&delivery->info);
    // A bulk message gets a pointer to its StreamDataInfo; a packet message gets the bytes
    // directly.
    message.lParam = bulk ? reinterpret_cast<platform::LParam>(&delivery->stream)
                          : reinterpret_cast<platform::LParam>(delivery->stream.data);
    message.payload = std::move(delivery);
    post(std::move(message));
}

} // namespace vordel::link
