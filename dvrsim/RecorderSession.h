#pragma once

#include "dvrsim/LoginPolicy.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/SessionLink.h"
#include "wire/FrameHeader.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace dvrsim {

// The recorder's side of one connection: the init greeting, login, every
// viewer and setup packet, menu sections, talk and its audio. Runs on the
// link server's thread; the frames it receives have passed the parser's
// header checks.
class RecorderSession {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Recorder audio while talking: 800 bytes (200 ms) per step.
    static constexpr std::size_t kTalkChunkBytes = 800;
    static constexpr std::chrono::milliseconds kTalkInterval{200};

    RecorderSession(Recorder& recorder, SessionLink& link, std::uint64_t connectionId);
    ~RecorderSession();
    RecorderSession(const RecorderSession&) = delete;
    RecorderSession& operator=(const RecorderSession&) = delete;

    // Handles one received frame; a frame that breaks the protocol closes the link.
    void onFrame(const vordel::linkwire::Frame& frame, TimePoint now);
    // Sends what is due at `now` (talk audio).
    void onTick(TimePoint now);
    // When onTick next has something to do; nullopt when nothing is scheduled.
    std::optional<TimePoint> nextDue() const;
    // The connection ended: release the talk channel and the session place.
    void onClosed();

    bool loggedIn() const { return m_phase == Phase::LoggedIn; }
    bool isSetup() const { return m_kind == LoginKind::Setup; }
    std::uint32_t clientId() const { return m_clientId; }

private:
    enum class Phase { AwaitInit, AwaitLogin, LoggedIn, Closed };
    enum class Talk { Idle, ChannelOpen, Joined, Talking };

    void protocolError();
    void sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload = {});
    void sendBulk(std::uint16_t type, std::span<const std::uint8_t> data);
    void sendKind(vordel::linkwire::FrameKind kind, std::span<const std::uint8_t> payload = {});
    void unexpected();

    void onPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now);
    void onBulk(std::uint16_t type, std::span<const std::uint8_t> data);
    void onMenuWrite(std::span<const std::uint8_t> payload);

    void handleLogin(std::span<const std::uint8_t> payload);
    bool handleViewerPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now);
    bool handleSetupPacket(std::uint16_t type, std::span<const std::uint8_t> payload);
    bool handleTalkPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now);

    void sendIdentityAnswer(std::span<const std::uint8_t> payload);
    void sendList(std::span<const std::uint8_t> payload);
    void sendSearch(std::span<const std::uint8_t> payload);
    void writeStreamSettings(std::span<const std::uint8_t> payload);
    void answerAudioSettings(std::span<const std::uint8_t> payload);
    void pushMenu();
    void answerClock(std::span<const std::uint8_t> payload);
    void answerApply(std::span<const std::uint8_t> payload);
    void endTalk(bool closeChannel);

    bool hasRight(std::uint32_t right) const { return (m_rights & right) != 0; }

    Recorder& m_recorder;
    SessionLink& m_link;
    const std::uint64_t m_connectionId;

    Phase m_phase = Phase::AwaitInit;
    LoginKind m_kind = LoginKind::Viewer;
    std::uint32_t m_clientId = 0;
    std::uint32_t m_rights = 0;
    bool m_holdsPlace = false;

    Talk m_talk = Talk::Idle;
    TimePoint m_nextTalkAudio{};
    std::uint32_t m_micAnnounced = 0;  // bytes the last microphone header announced

    // Menu sections written but not yet applied (setup sessions).
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_pendingWrites;
};

} // namespace dvrsim
