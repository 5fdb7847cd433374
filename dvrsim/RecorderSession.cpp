/*
 * Runs one client connection against the shared Recorder as a small state machine. A valid Init
 * greeting moves it from AwaitInit to AwaitLogin and sends the version, and a successful login
 * moves it to LoggedIn. Once Closed, it ignores every frame. After login, each packet goes to the
 * viewer handler or the setup handler according to the login kind. Viewers get video, search,
 * lists, keys, PTZ, stream and audio settings, and a talk channel paced by onTick. Setup clients
 * read menu sections, stage menu writes and commit them on an apply packet.
 */
#include "dvrsim/RecorderSession.h"

#include "dvrsim/CalendarMath.h"
#include "dvrsim/ListChunker.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/PacketTypes.h"
#include "dvrsim/RecorderPackets.h"
#include "wire/FramePayloads.h"

namespace dvrsim {

namespace wire = vordel::linkwire;
using wire::FrameKind;

RecorderSession::RecorderSession(Recorder& recorder, SessionLink& link, std::uint64_t connectionId)
    : m_recorder(recorder), m_link(link), m_connectionId(connectionId)
{
}

RecorderSession::~RecorderSession()
{
    // Closing on destruction returns the session place and the talk channel even if no close was
    // reported. A second call to onClosed does nothing.
    onClosed();
}

void RecorderSession::onClosed()
{
    // This check lets the destructor, protocolError, the logout packet and a dropped menu all
    // reach onClosed without returning the session place twice.
    if (m_phase == Phase::Closed)
        return;
    m_phase = Phase::Closed;
    m_recorder.releaseTalk(m_connectionId);
    m_talk = Talk::Idle;
    // Only a successful login took a place, so a failed or absent login must not call logout().
    if (m_holdsPlace) {
        m_recorder.logout();
        m_holdsPlace = false;
    }
}

void RecorderSession::protocolError()
{
    m_recorder.count([](SimulatorStats& s) { ++s.protocolErrors; });
    m_link.setVideo(false);
    m_link.closeLink();
    onClosed();
}

void RecorderSession::unexpected()
{
    m_recorder.count([](SimulatorStats& s) { ++s.unexpectedPackets; });
}

void RecorderSession::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    m_link.sendFrame(wire::encodeFrame(FrameKind::Packet, type, 0, payload));
}

void RecorderSession::sendBulk(std::uint16_t type, std::span<const std::uint8_t> data)
{
    m_link.sendFrame(wire::encodeFrame(FrameKind::Bulk, type, 0, data));
}

void RecorderSession::sendKind(FrameKind kind, std::span<const std::uint8_t> payload)
{
    m_link.sendFrame(wire::encodeFrame(kind, 0, 0, payload));
}

void RecorderSession::onFrame(const wire::Frame& frame, TimePoint now)
{
    if (m_phase == Phase::Closed)
        return;
    const FrameKind kind = frame.header.kind;
    // Keep-alives are accepted in every phase, even before the greeting, and change nothing.
    if (kind == FrameKind::KeepAlive)
        return;
    // A frame of a kind that only the recorder sends means the peer is no client, so the
    // connection ends.
    if (wire::isRecorderKind(kind)) {
        protocolError();
        return;
    }
    // Before the greeting, only a well-formed Init is allowed; anything else closes the
    // connection.
    if (m_phase == Phase::AwaitInit) {
        if (kind != FrameKind::Init || !wire::decodeInit(frame.payload)) {
            protocolError();
            return;
        }
        m_phase = Phase::AwaitLogin;
        sendPacket(ptype::kVersion, packets::encodeU32(m_recorder.options().version));
        return;
    }
    switch (kind) {
    case FrameKind::Init:
        protocolError();  // one greeting per connection
        return;
    case FrameKind::Packet:
        // Every packet is counted by type before it is handled, including those later counted as
        // unexpected.
        m_recorder.count([type = frame.header.type](SimulatorStats& s) { ++s.packetsByType[type]; });
        onPacket(frame.header.type, frame.payload, now);
        return;
    case FrameKind::Bulk:
        onBulk(frame.header.type, frame.payload);
        return;
    case FrameKind::MenuWrite:
        onMenuWrite(frame.payload);
        return;
    default:
        protocolError();
        return;
    }
}

void RecorderSession::onPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now)
{
    // Before login, only the login packet is handled. Other packets are counted as unexpected but
    // keep the connection open.
    if (m_phase == Phase::AwaitLogin) {
        if (type == ptype::kLogin)
            handleLogin(payload);
        else
            unexpected();
        return;
    }
    // The login kind stored by handleLogin selects the handler. A packet that the handler refuses
    // is counted, not treated as fatal.
    const bool handled = m_kind == LoginKind::Setup ? handleSetupPacket(type, payload)
                                                    : handleViewerPacket(type, payload, now);
    if (!handled)
        unexpected();
}

void RecorderSession::handleLogin(std::span<const std::uint8_t> payload)
{
    const LoginDecision decision = m_recorder.login(payload);
    const packets::LoginReply reply = m_recorder.loginReply(decision);
    sendPacket(ptype::kLogin, packets::encodeLoginReply(reply));
    // A refused login leaves the phase at AwaitLogin, so another login may follow on the same
    // connection.
    if (decision.code != kLoginSuccess)
        return;  // the client hangs up; it may also try again
    m_phase = Phase::LoggedIn;
    // Records that login() took a session place, so that onClosed hands it back.
    m_holdsPlace = true;
    m_kind = decision.kind;
    m_clientId = reply.clientId;
    m_rights = reply.rights;
    // Viewers receive video right after login; setup clients never turn it on.
    if (m_kind == LoginKind::Viewer)
        m_link.setVideo(true);
}

bool RecorderSession::handleViewerPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now)
{
    switch (type) {
    case ptype::kIdentity:
        sendIdentityAnswer(payload);
        return true;
    case ptype::kTimeZone:
        sendPacket(ptype::kTimeZone, packets::encodeTimeZone(m_recorder.timeZone()));
        return true;
    case ptype::kTimeZoneAck:
        // The acknowledgement's content is not used; it only has to be at least 8 bytes long.
        return payload.size() >= 8;
    case ptype::kStop:
        m_link.setVideo(false);
        // Stop also ends any talk and sends the talk-close frame.
        endTalk(true);
        return true;
    case ptype::kRecordedRange: {
        if (!hasRight(kRightSearch))
            return false;
        const auto [first, last] = m_recorder.recordedRange();
        sendPacket(ptype::kRecordedRange, packets::encodeRecordedRange(first, last));
        return true;
    }
    case ptype::kList:
        // The 16-byte check here is what lets sendList use the decoded request without checking
        // it.
        if (!hasRight(kRightSearch) || payload.size() < 16)
            return false;
        sendList(payload);
        return true;
    case ptype::kSearch:
        if (!hasRight(kRightSearch) || payload.size() < 16)
            return false;
        sendSearch(payload);
        return true;
    default:
        break;
    }
    // Every packet past this point needs the live-control right, talk packets included. Without
    // the right, they count as unexpected.
    if (!hasRight(kRightLiveControl))
        return false;
    switch (type) {
    case ptype::kKey: {
        const auto code = packets::decodeKeyPacket(payload);
        if (!code)
            return false;
        m_recorder.media().pressKey(*code);
        return true;
    }
    case ptype::kPtz: {
        const auto request = packets::decodePtzRequest(payload);
        // The channel index must be below the configured count. Example: with 4 channels, index 4
        // is refused.
        if (!request || request->channelIndex >= m_recorder.options().channels)
            return false;
        m_recorder.media().ptzAction(request->channelIndex, request->action);
        return true;
    }
    case ptype::kStreamRead:
        sendPacket(ptype::kStreamRead, packets::encodeStreamSettings(m_recorder.streamSettings()));
        return true;
    case ptype::kStreamWrite: {
        const auto settings = packets::decodeStreamSettings(payload);
        // Decoded here only to validate; writeStreamSettings decodes again and relies on this
        // check.
        if (!settings || !settings->valid())
            return false;
        writeStreamSettings(payload);
        return true;
    }
    case ptype::kAudioSettings:
        if (!packets::decodeAudioRequest(payload))
            return false;
        answerAudioSettings(payload);
        return true;
    default:
        return handleTalkPacket(type, payload, now);
    }
}

void RecorderSession::sendIdentityAnswer(std::span<const std::uint8_t> payload)
{
    const auto id = packets::decodeU32(payload);
    // The client must echo the id it got at login. A match is answered with 1, followed by the
    // camera titles as a bulk.
    if (!id || *id != m_clientId) {
        unexpected();
        return;
    }
    sendPacket(ptype::kIdentity, packets::encodeU32(1));
    sendBulk(ptype::kCameraTitles, packets::encodeCameraTitles(m_recorder.cameraTitles()));
}

void RecorderSession::sendList(std::span<const std::uint8_t> payload)
{
    const auto request = packets::decodeListRequest(payload);
    std::vector<std::uint8_t> records;
    // Mode 0 with a month outside 1..12 sends an empty list rather than failing.
    if (request->mode == 0) {
        if (request->month >= 1 && request->month <= 12)
            records = m_recorder.eventRecords(request->year, request->month);
    } else if (request->mode == 1) {
        records = m_recorder.recordList();
    } else {
        unexpected();
        return;
    }
    const SimulatorOptions& options = m_recorder.options();
    std::size_t perChunk = options.listChunkRecords;
    // For records, if no chunk size is configured the whole list goes in one chunk. Example: 30
    // records give perChunk 30.
    if (request->mode == 1)
        perChunk = options.recordChunkRecords ? options.recordChunkRecords : records.size() / kListRecordSize;
    for (const ListChunk& chunk : chunkList(records, request->mode, perChunk)) {
        sendPacket(ptype::kList, chunk.header);
        // A chunk with no records is sent as its header packet alone.
        if (!chunk.records.empty())
            sendBulk(ptype::kList, chunk.records);
    }
}

void RecorderSession::sendSearch(std::span<const std::uint8_t> payload)
{
    const auto time = packets::decodeSearchRequest(payload);
    const auto [first, last] = m_recorder.recordedRange();
    // The time must be valid and lie within the recorded range, ends included, compared in
    // seconds. A time that fails gets no reply at all.
    if (!time || !calendar::isValid(*time) || calendar::toSeconds(*time) < calendar::toSeconds(first)
        || calendar::toSeconds(*time) > calendar::toSeconds(last)) {
        unexpected();
        return;
    }
    // The empty reply is sent only when the media started playback; a refused start sends nothing.
    if (m_recorder.media().startPlayback(*time))
        sendPacket(ptype::kSearch);
}

void RecorderSession::writeStreamSettings(std::span<const std::uint8_t> payload)
{
    const auto settings = packets::decodeStreamSettings(payload);
    // The settings are stored before the acknowledgement and the media restart, so any later read
    // already sees them.
    m_recorder.setStreamSettings(*settings);
    sendPacket(ptype::kStreamWrite);
    m_recorder.media().applyStreamSettings(*settings);
    m_link.setVideo(false);
    m_link.setVideo(true);  // start again from a key frame
}

void RecorderSession::answerAudioSettings(std::span<const std::uint8_t> payload)
{
    const auto request = packets::decodeAudioRequest(payload);
    if (!request->write) {
        sendPacket(ptype::kAudioSettings, packets::encodeAudioReply(1, false, m_recorder.audioSettings()));
        return;
    }
    const packets::AudioSettings& wanted = request->settings;
    // Microphone and sound are 0 or 1, and channel is 0..3. An invalid write still gets a reply,
    // with result 0 and the unchanged settings.
    const bool valid = wanted.microphone <= 1 && wanted.sound <= 1 && wanted.channel <= 3;
    if (valid)
        m_recorder.setAudioSettings(wanted);
    else
        unexpected();
    sendPacket(ptype::kAudioSettings, packets::encodeAudioReply(valid ? 1 : 0, true, m_recorder.audioSettings()));
}

bool RecorderSession::handleTalkPacket(std::uint16_t type, std::span<const std::uint8_t> payload, TimePoint now)
{
    switch (type) {
    case ptype::kTalkRequest:
        // A talk request while a talk is already open, joined or talking is refused as unexpected.
        if (m_talk != Talk::Idle)
            return false;
        if (!m_recorder.acquireTalk(m_connectionId)) {
            sendPacket(ptype::kTalkJoin, packets::encodeU32(0));  // another client is talking
            return true;
        }
        // The channel opens with a TalkOpen frame, and the client must then join with its client
        // id.
        m_talk = Talk::ChannelOpen;
        sendKind(FrameKind::TalkOpen);
        return true;
    case ptype::kTalkJoin: {
        const auto id = packets::decodeU32(payload);
        // A join is answered with 0 when no channel is open or the id differs, and with 1
        // otherwise.
        if (m_talk != Talk::ChannelOpen || !id || *id != m_clientId) {
            sendPacket(ptype::kTalkJoin, packets::encodeU32(0));
            return true;
        }
        m_talk = Talk::Joined;
        sendPacket(ptype::kTalkJoin, packets::encodeU32(1));
        return true;
    }
    case ptype::kTalkControl: {
        const auto value = packets::decodeU32(payload);
        if (!value || (m_talk != Talk::Joined && m_talk != Talk::Talking))
            return false;
        // Value 1 starts recorder audio at once, but only from Joined, by making the next send due
        // now. Value 2 stops it, and any other value is accepted without change.
        if (*value == 1 && m_talk == Talk::Joined) {
            m_talk = Talk::Talking;
            m_nextTalkAudio = now;
        } else if (*value == 2) {
            m_talk = Talk::Joined;
        }
        return true;
    }
    case ptype::kTalkLeave: {
        const auto id = packets::decodeU32(payload);
        if (!id || *id != m_clientId || m_talk == Talk::Idle)
            return false;
        if (m_talk == Talk::Talking)
            m_talk = Talk::Joined;
        return true;
    }
    case ptype::kTalkClose:
        if (m_talk == Talk::Idle)
            return true;  // the viewer also answers the recorder's own close with 101
        endTalk(true);
        return true;
    case ptype::kTalkAudio: {
        const auto count = packets::decodeAudioHeaderCount(payload);
        if (!count || m_talk != Talk::Talking)
            return false;
        // The announced count lets onBulk accept one following microphone bulk.
        m_micAnnounced = *count;
        return true;
    }
    default:
        return false;
    }
}

void RecorderSession::endTalk(bool closeChannel)
{
    if (m_talk == Talk::Idle)
        return;
    m_talk = Talk::Idle;
    m_micAnnounced = 0;
    m_recorder.releaseTalk(m_connectionId);
    // A false flag frees the channel without sending the talk-close frame.
    if (closeChannel)
        sendKind(FrameKind::TalkClose);
}

void RecorderSession::onBulk(std::uint16_t type, std::span<const std::uint8_t> data)
{
    // Microphone bulk is taken only from a talking viewer that announced it with a header. Each
    // header admits one bulk, whatever its size.
    if (m_phase != Phase::LoggedIn || m_kind != LoginKind::Viewer || type != ptype::kTalkAudio
        || m_talk != Talk::Talking || m_micAnnounced == 0) {
        unexpected();
        return;
    }
    // Clearing the count means each further bulk needs a new header.
    m_micAnnounced = 0;
    m_recorder.media().microphoneAudio(data);
    m_recorder.count([n = data.size()](SimulatorStats& s) { s.microphoneBytes += n; });
}

void RecorderSession::onTick(TimePoint now)
{
    if (m_talk != Talk::Talking || now < m_nextTalkAudio)
        return;
    // Each due tick sends a header with the actual chunk size and the media's stream time, then
    // the audio as a bulk.
    const auto audio = m_recorder.media().talkAudio(kTalkChunkBytes);
    sendPacket(ptype::kTalkAudio,
               packets::encodeAudioHeader(static_cast<std::uint32_t>(audio.size()), m_recorder.media().streamTimeMs()));
    sendBulk(ptype::kTalkAudio, audio);
    m_recorder.count([n = audio.size()](SimulatorStats& s) { s.talkAudioBytesSent += n; });
    m_nextTalkAudio += kTalkInterval;
    if (m_nextTalkAudio < now)
        m_nextTalkAudio = now + kTalkInterval;  // fell behind: do not send a burst
}

std::optional<RecorderSession::TimePoint> RecorderSession::nextDue() const
{
    // The caller uses this to schedule onTick; nothing is due unless talking.
    if (m_talk != Talk::Talking)
        return std::nullopt;
    return m_nextTalkAudio;
}

bool RecorderSession::handleSetupPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    switch (type) {
    case ptype::kMenuInfo:
        // Sends every menu section, then the ready packet.
        pushMenu();
        return true;
    case ptype::kClock:
        if (payload.size() < 28)
            return false;
        answerClock(payload);
        return true;
    case ptype::kApply:
        if (payload.size() < 4)
            return false;
        answerApply(payload);
        return true;
    // Logout closes the link, and onClosed hands the session place back.
    case 3:  // logout
        m_link.closeLink();
        onClosed();
        return true;
    default:
        return false;
    }
}

void RecorderSession::pushMenu()
{
    const SimulatorOptions& options = m_recorder.options();
    std::size_t sent = 0;
    for (std::uint32_t number : menu::kSectionOrder) {
        // With dropInMenuAfter set, sending stops after that many sections and the connection
        // closes with no ready packet. Example: 2 sends the first two sections of kSectionOrder.
        if (options.dropInMenuAfter && sent == *options.dropInMenuAfter)
            break;
        // Dereferenced without a check: every number in kSectionOrder must have a section in the
        // store.
        auto bytes = *m_recorder.menu().section(number);
        if (const auto size = options.menuSectionBytes.find(number); size != options.menuSectionBytes.end())
            bytes.resize(size->second, 0xA5);
        sendKind(FrameKind::MenuSection, wire::encodeMenuSection(number, bytes));
        ++sent;
    }
    if (options.dropInMenuAfter && sent == *options.dropInMenuAfter) {
        m_link.closeLink();
        onClosed();
        return;
    }
    if (!options.withholdMenuReady)
        sendPacket(ptype::kMenuInfo, packets::encodeU32(1));
}

void RecorderSession::onMenuWrite(std::span<const std::uint8_t> payload)
{
    const auto write = wire::decodeMenuWrite(payload);
    if (!write) {
        protocolError();
        return;
    }
    wire::MenuWriteAck ack{write->section, write->requestId, 0};
    const auto size = menu::sectionSize(write->section);
    // A write is staged only for a logged-in setup client, and only when its length equals the
    // section's fixed size; otherwise it is acknowledged with result 0. A later write to the same
    // section replaces the staged one.
    if (m_phase == Phase::LoggedIn && m_kind == LoginKind::Setup && size && *size == write->bytes.size()) {
        m_pendingWrites[write->section].assign(write->bytes.begin(), write->bytes.end());
        ack.result = 1;
    }
    m_recorder.count([stored = ack.result == 1](SimulatorStats& s) {
        ++(stored ? s.menuWritesStored : s.menuWritesRefused);
    });
    sendKind(FrameKind::MenuWriteAck, wire::encodeMenuWriteAck(ack));
}

void RecorderSession::answerApply(std::span<const std::uint8_t> payload)
{
    // Cannot be empty, because handleSetupPacket already required 4 bytes.
    const std::uint32_t code = *packets::decodeU32(payload);
    const auto sections = menu::sectionsForApplyCode(code);
    // An unknown apply code, which maps to no sections, or the rejectApplies option refuses the
    // apply even when nothing is staged.
    bool accepted = !sections.empty() && !m_recorder.options().rejectApplies;
    // The first pass only validates. One staged section with an error rejects the whole apply, so
    // none of its sections is committed.
    for (std::uint32_t number : sections) {
        const auto pending = m_pendingWrites.find(number);
        if (pending == m_pendingWrites.end())
            continue;
        const std::vector<std::uint8_t> stored =
            m_recorder.menu().section(number).value_or(std::vector<std::uint8_t>{});
        if (!menuSectionError(number, pending->second, m_recorder.menuProfile(), stored).empty())
            accepted = false;
    }
    // The second pass commits all of the staged sections or none of them. It drops them either
    // way, so after a rejection they must be written again.
    for (std::uint32_t number : sections) {
        const auto pending = m_pendingWrites.find(number);
        if (pending == m_pendingWrites.end())
            continue;
        if (accepted) {
            m_recorder.menu().commit(number, pending->second);
            // A committed date/time section also updates the zone, and a committed channel section
            // also updates the titles the media draws.
            if (number == menu::kDateTime)
                m_recorder.applyDateTimeSection(pending->second);
            if (number == menu::kChannelSetup)
                m_recorder.media().setCameraTitles(m_recorder.cameraTitles());
        }
        m_pendingWrites.erase(pending);
    }
    m_recorder.count([accepted](SimulatorStats& s) { ++(accepted ? s.appliesAccepted : s.appliesRejected); });
    sendPacket(ptype::kApply, packets::encodeU32(accepted ? 1 : 0));
}

void RecorderSession::answerClock(std::span<const std::uint8_t> payload)
{
    const auto request = packets::decodeClockRequest(payload);
    // Mode 0 sets the clock and needs a valid time, while mode 1 only reads it. Both are answered
    // with the recorder's current time. A request that failed to decode, or has any other mode,
    // gets no reply.
    if (request && request->mode == 0) {
        if (!calendar::isValid(request->time)) {
            unexpected();
            return;
        }
        m_recorder.clock().set(request->time);
    } else if (!request || request->mode != 1) {
        unexpected();
        return;
    }
    sendPacket(ptype::kClock, packets::encodeClockReply(m_recorder.clock().now()));
}

} // namespace dvrsim
