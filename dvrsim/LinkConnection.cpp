/*
 * Drives one client socket of the link server. onReadable passes received bytes through the frame
 * parser and hands each complete frame to the session. Frames the session sends go into a
 * byte-counted queue of shared buffers, which onWritable drains starting at m_frontOffset.
 * onTimers is the periodic step: it applies the fault switches, enforces the receive, write-stall
 * and close-flush limits, ticks the session and queues keep-alives, while nextDue gives the
 * earliest of those moments for the poll timeout. Closing has two stages: closeLink or an
 * overflowing queue only sets m_closeRequestedAt, and closeNow drops the socket and queue and
 * tells the session.
 */
#include "dvrsim/LinkConnection.h"

#include "wire/FrameHeader.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace dvrsim {

namespace wire = vordel::linkwire;

// Every clock starts at the accept time, so the link-loss, keep-alive and fault delays are all
// measured from the accept.
LinkConnection::LinkConnection(UniqueFd socket, std::uint64_t id, Recorder& recorder, Clock::time_point now)
    : m_socket(std::move(socket)),
      m_recorder(recorder),
      m_acceptedAt(now),
      m_lastQueued(now),
      m_lastReceived(now),
      m_lastWriteProgress(now)
{
    // The session gets *this as its link, so it is built in the body, once every member it may
    // call through the link is initialised.
    m_session = std::make_unique<RecorderSession>(recorder, *this, id);
}

LinkConnection::~LinkConnection()
{
    // Members are destroyed in reverse declaration order, which would destroy the queue and flags
    // before the session; resetting it here ends the session while they still exist.
    m_session.reset();
}

short LinkConnection::pollEvents() const
{
    if (!m_socket.valid())
        return 0;
    short events = POLLIN;
    // POLLOUT is asked for only while bytes wait; otherwise poll would return at once for every
    // writable socket.
    if (!m_queue.empty())
        events |= POLLOUT;
    return events;
}

void LinkConnection::onReadable(Clock::time_point now)
{
    std::uint8_t buffer[65536];
    std::size_t readThisTurn = 0;
    // With 64 KiB reads the loop does at most 16 full reads (16 × 64 KiB = 1 MiB) before going
    // back to poll, so other clients get their turn.
    while (m_socket.valid() && readThisTurn < kReadPerTurnBytes) {
        const ssize_t got = ::recv(m_socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0) {
            closeNow();
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN means the socket is drained for now; any other error closes the link.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeNow();
            return;
        }
        // Any received bytes count as life, even part of a frame, so a large frame arriving slowly
        // does not trip the receive limit.
        m_lastReceived = now;
        readThisTurn += static_cast<std::size_t>(got);
        if (m_parser.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)))
            != wire::WireError::None) {
            m_recorder.count([](SimulatorStats& s) { ++s.protocolErrors; });
            closeNow();
            return;
        }
        wire::Frame frame;
        // A frame handler may close the link; checking the socket stops dispatching the frames
        // still parsed.
        while (m_socket.valid() && m_parser.next(frame))
            m_session->onFrame(frame, now);
    }
}

void LinkConnection::onWritable(Clock::time_point now)
{
    while (m_socket.valid() && !m_queue.empty()) {
        Chunk& front = m_queue.front();
        // Example: a 100-byte front chunk and a send of 60 leave m_frontOffset at 60 and return;
        // the next writable turn sends the last 40.
        const std::size_t left = front.bytes->size() - m_frontOffset;
        const ssize_t sent = ::send(m_socket.get(), front.bytes->data() + m_frontOffset, left,
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeNow();
            return;
        }
        m_lastWriteProgress = now;
        m_frontOffset += static_cast<std::size_t>(sent);
        // A short write means the socket buffer is full; the rest waits for the next POLLOUT.
        if (m_frontOffset < front.bytes->size())
            return;
        // The counters drop only when a whole chunk is gone, so they include the already sent part
        // of the front chunk.
        if (front.video)
            m_queuedVideoBytes -= front.bytes->size();
        m_queuedBytes -= front.bytes->size();
        m_queue.pop_front();
        m_frontOffset = 0;
    }
    // A requested close takes effect as soon as the queue has fully drained.
    if (m_queue.empty() && m_closeRequestedAt)
        closeNow();
}

void LinkConnection::applyFaults(Clock::time_point now)
{
    const SimulatorOptions& options = m_recorder.options();
    const auto since = now - m_acceptedAt;
    if (options.dropAfter && since >= *options.dropAfter) {
        closeNow();
        return;
    }
    // Going silent drops the queue once; enqueue and offerVideo then refuse everything, while
    // reading and the link-loss checks go on.
    if (options.silentAfter && since >= *options.silentAfter && !m_silent) {
        m_silent = true;
        m_queue.clear();
        m_frontOffset = 0;
        m_queuedVideoBytes = 0;
        m_queuedBytes = 0;
    }
    // The malformed header is sent only once, and never after the link has gone silent.
    if (options.malformedAfter && since >= *options.malformedAfter && !m_malformedSent && !m_silent) {
        m_malformedSent = true;
        // A header whose magic is wrong: the client must drop the link.
        auto garbage = std::make_shared<std::vector<std::uint8_t>>(wire::kHeaderSize, 0xEE);
        enqueue(std::move(garbage), false);
        m_recorder.count([](SimulatorStats& s) { ++s.malformedFramesSent; });
    }
}

void LinkConnection::onTimers(Clock::time_point now)
{
    if (!m_socket.valid())
        return;
    // Faults run first because a drop closes the link and nothing else may run after that.
    applyFaults(now);
    if (!m_socket.valid())
        return;
    if (now - m_lastReceived >= kLinkLostAfter) {
        closeNow();  // the client has gone quiet
        return;
    }
    if (!m_queue.empty() && now - m_lastWriteProgress >= kLinkLostAfter) {
        closeNow();  // the client stopped reading
        return;
    }
    // After kCloseFlushLimit (2 s) of a requested close, any bytes still unsent are abandoned.
    if (m_closeRequestedAt && now - *m_closeRequestedAt >= kCloseFlushLimit) {
        closeNow();
        return;
    }
    m_session->onTick(now);
    // Example: last frame queued at 10.0 s and an empty queue at 12.0 s give a keep-alive; it
    // moves m_lastQueued, so the next is due at 14.0 s. The session ticks first, so anything it
    // queues pushes the keep-alive back.
    if (m_queue.empty() && now - m_lastQueued >= kKeepAliveAfter && !m_silent && !m_closeRequestedAt) {
        sendFrame(wire::encodeFrame(wire::FrameKind::KeepAlive, 0, 0));
        m_recorder.count([](SimulatorStats& s) { ++s.keepAlivesSent; });
    }
}

LinkConnection::Clock::time_point LinkConnection::nextDue(Clock::time_point now) const
{
    // The receive deadline always takes part, so the result is never later than 15 s after the
    // last received byte.
    Clock::time_point due = m_lastReceived + kLinkLostAfter;
    // A keep-alive goes only into an empty queue of a talking link; a stalled
    // queue waits for the stall limit instead.
    if (!m_queue.empty())
        due = std::min(due, m_lastWriteProgress + kLinkLostAfter);
    else if (!m_silent && !m_closeRequestedAt)
        due = std::min(due, std::max(now, m_lastQueued + kKeepAliveAfter));
    if (m_closeRequestedAt)
        due = std::min(due, *m_closeRequestedAt + kCloseFlushLimit);
    if (const auto talk = m_session->nextDue())
        due = std::min(due, *talk);
    const SimulatorOptions& options = m_recorder.options();
    // Once silent, the silent and malformed deadlines drop out, and so does the malformed one
    // after it has been sent.
    if (options.dropAfter)
        due = std::min(due, m_acceptedAt + *options.dropAfter);
    if (options.silentAfter && !m_silent)
        due = std::min(due, m_acceptedAt + *options.silentAfter);
    if (options.malformedAfter && !m_malformedSent && !m_silent)
        due = std::min(due, m_acceptedAt + *options.malformedAfter);
    return due;
}

void LinkConnection::enqueue(Bytes bytes, bool video)
{
    if (!m_socket.valid() || m_silent || m_closeRequestedAt)
        return;
    const auto now = Clock::now();
    if (m_queue.empty())
        m_lastWriteProgress = now;  // the stall clock starts with the first waiting byte
    // Example: 63 MiB queued plus a 2 MiB frame exceed 64 MiB, so everything is discarded; the
    // server's onWritable call later in the same turn finds an empty queue with a close request
    // and closes.
    if (m_queuedBytes + bytes->size() > kQueueLimitBytes) {
        // The client has stopped reading for good; the next write turn closes
        // (not here: the session may be in the middle of a handler).
        m_queue.clear();
        m_frontOffset = 0;
        m_queuedBytes = 0;
        m_queuedVideoBytes = 0;
        m_closeRequestedAt = now;
        return;
    }
    if (video)
        m_queuedVideoBytes += bytes->size();
    m_queuedBytes += bytes->size();
    m_queue.push_back(Chunk{std::move(bytes), video});
    // Each queued frame restarts the keep-alive delay.
    m_lastQueued = now;
}

void LinkConnection::sendFrame(std::vector<std::uint8_t> frame)
{
    // Control frames are not counted as video, so they never use up the viewer's video budget.
    enqueue(std::make_shared<const std::vector<std::uint8_t>>(std::move(frame)), false);
}

void LinkConnection::offerVideo(const Bytes& bytes, bool keyFrame)
{
    if (!m_video || m_silent || !m_socket.valid())
        return;
    if (m_needKeyFrame && !keyFrame)
        return;  // a joining or lagging viewer starts at a key frame
    // A frame larger than the whole budget still goes out when nothing else waits.
    if (m_queuedVideoBytes > 0 && m_queuedVideoBytes + bytes->size() > m_recorder.options().clientVideoQueueBytes) {
        if (!m_needKeyFrame)
            m_recorder.media().requestKeyFrame();
        m_needKeyFrame = true;
        m_recorder.count([](SimulatorStats& s) { ++s.videoFramesDropped; });
        return;
    }
    m_needKeyFrame = false;
    enqueue(bytes, true);
    m_recorder.count([](SimulatorStats& s) { ++s.videoFramesSent; });
}

void LinkConnection::closeLink()
{
    // Only the first request sets the time, so repeated calls do not extend the flush limit.
    if (!m_closeRequestedAt)
        m_closeRequestedAt = Clock::now();
    if (m_queue.empty())
        closeNow();
}

void LinkConnection::setVideo(bool on)
{
    // Only a switch from off to on asks for a key frame; repeated "on" calls change nothing.
    if (on && !m_video) {
        m_needKeyFrame = true;
        m_recorder.media().requestKeyFrame();
    }
    m_video = on;
}

void LinkConnection::closeNow()
{
    // Returns early on a closed socket, so the session's onClosed and the close count run once per
    // connection.
    if (!m_socket.valid())
        return;
    m_socket.reset();
    m_queue.clear();
    m_queuedVideoBytes = 0;
    m_queuedBytes = 0;
    // Clearing the flag makes wantsVideo false, so the server can stop the media when no viewer
    // remains.
    m_video = false;
    m_session->onClosed();
    m_recorder.count([](SimulatorStats& s) { ++s.connectionsClosed; });
}

} // namespace dvrsim
