#pragma once

#include "dvrsim/Recorder.h"
#include "dvrsim/RecorderSession.h"
#include "dvrsim/SessionLink.h"
#include "dvrsim/UniqueFd.h"
#include "wire/FrameParser.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace dvrsim {

// One client connection of the link server: socket, frame parser, the
// recorder session, the outgoing queue, keep-alive, link-loss timers and the
// fault switches. Lives on the server's I/O thread only.
class LinkConnection final : public SessionLink {
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    static constexpr std::chrono::milliseconds kKeepAliveAfter{2000};
    static constexpr std::chrono::milliseconds kLinkLostAfter{15000};
    static constexpr std::chrono::milliseconds kCloseFlushLimit{2000};
    // A client that lets more than this pile up unread is dropped.
    static constexpr std::size_t kQueueLimitBytes = 64u * 1024u * 1024u;
    // Bytes read from one client per turn, so that a flood cannot starve the others.
    static constexpr std::size_t kReadPerTurnBytes = 1024u * 1024u;

    LinkConnection(UniqueFd socket, std::uint64_t id, Recorder& recorder, Clock::time_point now);
    ~LinkConnection() override;

    int fd() const { return m_socket.get(); }
    // poll() events this connection waits for.
    short pollEvents() const;
    // Reads what the socket holds and handles every complete frame.
    void onReadable(Clock::time_point now);
    // Sends queued bytes until the socket would block.
    void onWritable(Clock::time_point now);
    // Keep-alive, talk audio, fault switches and link-loss checks due at `now`.
    void onTimers(Clock::time_point now);
    // The next moment onTimers has something to do.
    Clock::time_point nextDue(Clock::time_point now) const;
    // True once the connection is closed and may be removed.
    bool finished() const { return !m_socket.valid(); }
    // True while the session has joined the live video.
    bool wantsVideo() const { return m_video && m_socket.valid(); }
    // Offers one video frame (stream info and bulk frames in one buffer).
    void offerVideo(const Bytes& bytes, bool keyFrame);

    void sendFrame(std::vector<std::uint8_t> frame) override;
    void closeLink() override;
    void setVideo(bool on) override;

private:
    struct Chunk {
        Bytes bytes;
        bool video = false;
    };

    void enqueue(Bytes bytes, bool video);
    void closeNow();
    void applyFaults(Clock::time_point now);

    UniqueFd m_socket;
    Recorder& m_recorder;
    vordel::linkwire::FrameParser m_parser;
    std::unique_ptr<RecorderSession> m_session;

    std::deque<Chunk> m_queue;
    std::size_t m_frontOffset = 0;
    std::size_t m_queuedVideoBytes = 0;
    std::size_t m_queuedBytes = 0;

    const Clock::time_point m_acceptedAt;
    Clock::time_point m_lastQueued;
    Clock::time_point m_lastReceived;
    Clock::time_point m_lastWriteProgress;
    std::optional<Clock::time_point> m_closeRequestedAt;

    bool m_video = false;
    bool m_needKeyFrame = true;
    bool m_silent = false;
    bool m_malformedSent = false;
};

} // namespace dvrsim
