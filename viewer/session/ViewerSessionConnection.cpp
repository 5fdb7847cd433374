// Connection and login: the connect and disconnect commands, the link's
// outcome, the version packet, the login and its rights, the identity and
// time-zone exchange, the watchdog's reconnect and the disconnect routine.
#include "viewer/session/ViewerSession.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "platform/CodePage.h"
#include "viewer/session/ViewerSessionTables.h"

#include <algorithm>
#include <cstdio>

namespace viewer {
namespace {

// A login reply shorter than this is read as code 0, which loginText reports as "LOGIN FAILURE".
constexpr std::size_t kLoginReplySize = 32;

const char* loginText(std::uint32_t code)
{
    // Code 1 is success. Codes 2..6 have their own texts, and any other code gets the generic
    // failure text.
    switch (code) {
    case 1: return "LOGIN SUCCESS";
    case 2: return "INCORRECT USER PASSWORD";
    case 3: return "UNKNOWN ERROR";
    case 4: return "CONNECTION DENIED DUE TO FULL OF USERS";
    case 5: return "CONNECTION REJECTED";
    case 6: return "REJECTED BY ADMIN";
    default: return "LOGIN FAILURE";
    }
}

// Unsigned decimal as the edit field holds it; 0 when it is not a number.
std::uint32_t parsePort(std::u16string_view text)
{
    // Leading spaces are skipped and digits are read up to the first non-digit, so "  8000x" gives
    // 8000. An empty or non-numeric text gives 0, and a value above 0xFFFFFFFF returns 0 at once
    // instead of wrapping.
    std::uint64_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const std::size_t first = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return i == first ? 0 : static_cast<std::uint32_t>(value);
}

std::string multibyte(std::u16string_view text, std::size_t maxChars)
{
    // Truncation counts UTF-16 units before conversion, so the resulting byte string can be longer
    // than maxChars in a multibyte code page.
    return platform::CodePage::system().fromUtf16(text.substr(0, std::min(text.size(), maxChars)));
}

} // namespace

void ViewerSession::onConnectResult(bool connected)
{
    // A failed connect, or a failed init packet, counts as a loss of a session that was never
    // logged in.
    if (!connected) {
        showStatus("CONNECTION FAILURE");
        enterDisconnectedButtons();
        m_reconnector.sessionLost(false);
        return;
    }
    showStatus("CONNECTION SUCCESS");
    if (!m_parts.link.sendInitPacket()) {
        disconnectRoutine();
        m_reconnector.sessionLost(false);
        return;
    }
    // A recorder that takes the connection but never answers must not leave
    // the operator at "CONNECTION SUCCESS".
    m_parts.window.startTimer(kAnswerTimerId, kAnswerWaitMs);
    m_answerPending = true;
}

// Stopping the wait first makes the timer fire once. If the state has already left Connecting, the
// timeout does nothing more.
void ViewerSession::onAnswerTimeout()
{
    stopAnswerWait();
    if (m_state.load() != SessionState::Connecting)
        return;
    showStatus("NO RESPONSE FROM DVR");
    disconnectRoutine();
    m_reconnector.sessionLost(false);
}

void ViewerSession::stopAnswerWait()
{
    // The flag ensures killTimer is called only for a timer this session started, so repeated
    // calls do nothing.
    if (!m_answerPending)
        return;
    m_parts.window.killTimer(kAnswerTimerId);
    m_answerPending = false;
}

// The version packet triggers the login. It is a 272-byte packet with the user (at most 50
// characters) in a 128-byte field at 0, the password (at most 20) in a field at 128, and 4 at
// offset 260. It needs sendAlways because send() refuses while the state is Connecting.
void ViewerSession::onVersion(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (in.has(4))
        m_recorderVersion = in.u32(0);
    const std::string user = multibyte(m_parts.ui.fieldText(ViewField::User), 50);
    const std::string password = multibyte(m_parts.ui.fieldText(ViewField::Password), 20);
    vordel::ByteWriter login(272);
    login.text(0, user, 128).text(128, password, 132).u32(260, 4);
    if (!sendAlways(packet::Login, login.buffer())) {
        disconnectRoutine();
        m_reconnector.sessionLost(false);
    }
}

void ViewerSession::onLoginReply(std::span<const std::uint8_t> payload)
{
    stopAnswerWait();
    // The answer wait ends on any reply. Only code 1 with a full 32-byte reply leads to
    // enterLoggedIn.
    const std::uint32_t code = payload.size() >= kLoginReplySize ? vordel::ByteReader(payload).u32(0) : 0;
    if (code == 1) {
        enterLoggedIn(payload);
        return;
    }
    showStatus(loginText(code));
    disconnectRoutine();
    // A refused login (wrong password, too many users) is never tried again by itself.
    m_reconnector.stop();
}

void ViewerSession::onLinkClosed()
{
    // A logged-in session that drops (the recorder restarted, the network
    // blinked) is tried again by the reconnector, as is a try of its that ends so.
    const bool wasLoggedIn = loggedIn();
    disconnectRoutine();
    m_reconnector.sessionLost(wasLoggedIn);
}

void ViewerSession::enterLoggedIn(std::span<const std::uint8_t> reply)
{
    // Reply layout used here: byte 4 holds the recorder type, byte 5 the deinterlace flag, byte 7
    // the channel count, the u32 at 24 the client id and the u32 at 28 the rights. The ticker
    // drives the watchdog until disconnectRoutine stops it.
    vordel::ByteReader in(reply);
    const std::uint32_t channels = in.u8(7);
    char line[32];
    std::snprintf(line, sizeof line, "%u CH DVR", static_cast<unsigned>(channels));
    addDiagnostic(line);
    m_parts.ticker.start([this](std::uint32_t elapsedMs) { m_watchdog.tick(elapsedMs); },
                         [this] { return m_watchdog.msUntilDue(); });
    // Copies exactly 32 bytes; onLoginReply calls this only with at least kLoginReplySize bytes.
    std::copy_n(reply.begin(), m_loginReply.size(), m_loginReply.begin());
    m_recorderType = in.u8(4);
    m_deinterlaceOff.store(in.u8(5));
    m_rights.store(in.u32(28));
    // The state must be LoggedIn before the Identity packet, because send() refuses otherwise.
    setState(SessionState::LoggedIn);
    m_reconnector.loggedIn();
    showStatus("LOGIN SUCCESS");
    m_clientId = in.u32(24);
    m_channelCount.store(channels);
    vordel::ByteWriter identity(32);
    identity.u32(0, m_clientId);
    if (!send(packet::Identity, identity.buffer())) {
        disconnectRoutine();
        m_reconnector.sessionLost(false);
        return;
    }
    applyLoginRights();
}

void ViewerSession::applyLoginRights()
{
    // Control (4) enables the live and PTZ groups, the key panel and setup. Search (2) enables
    // search. For example, flags 6 enable everything, while flags 2 enable only search.
    const std::uint32_t flags = m_rights.load();
    const bool control = (flags & rights::Control) != 0;
    setRightsGroups(control);
    m_parts.ui.setButtonEnabled(button::KeyPanel, control);
    m_parts.ui.setButtonEnabled(button::Setup, control);
    m_parts.ui.setButtonEnabled(button::Search, (flags & rights::Search) != 0);
}

void ViewerSession::onIdentityReply(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    // Only a reply whose first u32 is 1, received while still logged in, continues the handshake
    // with a TimeZone request.
    if (!in.has(4) || in.u32(0) != 1 || !loggedIn())
        return;
    send(packet::TimeZone);
}

void ViewerSession::onTimeZone(std::span<const std::uint8_t> payload)
{
    // A zone that cannot be decoded or is not valid is ignored and not acknowledged. A valid zone
    // updates the shared rules, hands them to the event list, and is then acknowledged with 1.
    const auto zone = TimeZonePacket::decode(payload);
    if (!zone || zone->valid != 1)
        return;
    m_parts.events.setTimeRules(m_time.setRules(*zone));
    vordel::ByteWriter ack(8);
    ack.u32(0, 1);
    send(packet::TimeZoneAck, ack.buffer());
}

bool ViewerSession::connectCommand()
{
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
    // These resets run even when the attempt is then refused. Only an accepted attempt enters
    // Connecting, saves the settings and starts the workers. A port that does not parse goes on as
    // 0.
    m_parts.media.recreateDecoder();
    m_ptzMode.store(false);
    m_pendingPtz = 0;
    m_displayEnabled.store(true);
    m_listInProgress = false;
    m_parts.media.resetCounters();
    m_watchdog.reset();
    m_statFrames = 0;
    m_statBytes = 0;
    m_statSecond = 0;
    m_lastPlaybackByte.store(-1);

    const std::u16string address = m_parts.ui.fieldText(ViewField::Address).substr(0, 100);
    const std::u16string user = m_parts.ui.fieldText(ViewField::User).substr(0, 50);
    const std::uint32_t port = parsePort(m_parts.ui.fieldText(ViewField::Port));
    if (address.empty() || user.empty()) {
        showStatus("PLEASE INPUT IP AND USER ID");
        return false;
    }
    const std::string host = platform::CodePage::system().fromUtf16(address);
    const _tagConnectSocketInfo info = linkapi::makeConnectInfo(host, port, linkapi::kViewerReceiveSize);
    showStatus("PLEASE WAIT...");
    if (!m_parts.link.connect(info))
        return false;
    setState(SessionState::Connecting);
    m_parts.ui.saveConnectionSettings();
    enterConnectedButtons();
    return true;
}

void ViewerSession::operatorConnect()
{
    // The operator's own action stops the reconnector, so no automatic try follows.
    m_reconnector.stop();
    connectCommand();
}

void ViewerSession::operatorDisconnect()
{
    m_reconnector.stop();
    disconnectCommand();
}

void ViewerSession::showCountdown(std::optional<std::uint32_t> secondsLeft)
{
    // nullopt clears the passing line. Otherwise the line shows the caption followed by the count,
    // for example "... 5 S".
    if (!secondsLeft) {
        m_parts.statusLine.setPassing(std::nullopt);
        return;
    }
    m_parts.statusLine.setPassing(m_parts.captions.lookup("VIEW", "RECONNECTING IN") + " "
                                  + std::to_string(*secondsLeft) + " S");
}

void ViewerSession::disconnectCommand()
{
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
    // Stop is sent only while logged in. Setting talk to Idle before disconnectRoutine means its
    // own talk cleanup does not run a second time.
    if (loggedIn())
        sendU32(packet::Stop, 0);
    if (m_talkState.load() == TalkState::Talking)
        endTalking();
    m_parts.ui.setButtonOn(button::Talk, false);
    m_talkState.store(TalkState::Idle);
    disconnectRoutine();
}

// The playback-stop and PTZ-off keys go out before setState(Disconnected), because send() refuses
// once the state is Disconnected. The workers stop, in enterDisconnectedButtons, before the link
// closes and the queues empty.
void ViewerSession::disconnectRoutine()
{
    stopAnswerWait();
    // A link that ends while talk is open (dropped, refused) must not leave
    // the microphone running into the next session.
    if (m_talkState.exchange(TalkState::Idle) != TalkState::Idle) {
        m_parts.media.stopMicrophone();
        m_parts.media.stopSound();
        m_parts.ui.setButtonOn(button::Talk, false);
    }
    // The exchange clears the play state and sends the stop key only if playback was on.
    if (m_playState.exchange(0) != 0)
        sendKey(keycode::PlaybackStop);
    if (m_ptzMode.load())
        sendKey(keycode::PtzModeOff);
    m_parts.ui.setButtonOn(button::PtzMode, false);

    m_parts.ui.destroySetupSheet();
    m_parts.ui.destroyPlaybackPanel();
    m_parts.ui.setButtonOn(button::KeyPanel, false);
    m_parts.ui.destroyKeyPanel();
    m_parts.ui.destroyWaitingDialog();

    showStatus("DISCONNECTED");
    setState(SessionState::Disconnected);
    enterDisconnectedButtons();

    m_parts.link.disconnect();

    m_parts.media.emptyQueues();
    m_parts.media.clearDisplay();

    m_parts.media.resetAfterDisconnect();
    m_pendingPtz = 0;
    m_parts.ticker.stop();
    m_lastMode.store(-1);
    m_anyChannel.store(false);
    m_keyLock.store(0);
    m_playState.store(0);
}

void ViewerSession::shutdown()
{
    m_reconnector.stop();
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
    // The Stop packet and the disconnect routine run only when logged in. The panels and the
    // ticker are torn down in any case.
    if (loggedIn()) {
        sendU32(packet::Stop, 0);
        disconnectRoutine();
    }
    m_parts.ui.destroySetupSheet();
    m_parts.ui.destroyPlaybackPanel();
    m_parts.ui.destroyKeyPanel();
    m_parts.ui.destroyWaitingDialog();
    m_parts.ticker.stop();
}

void ViewerSession::onReconnect()
{
    // A request the ticker posted just before the operator disconnected is stale.
    if (!loggedIn())
        return;
    showStatus("RECONNECTED");
    // Its own rule first (a second's pause, one try); should that try fail,
    // the reconnector goes on from there.
    m_reconnector.watchdogReconnecting();
    // Sends Stop while still logged in, then drops the link; the timer set below holds the second
    // of pause before the reconnect.
    disconnectCommand();
    // The one-second pause before connecting again runs as a window timer, so
    // the window thread keeps handling messages meanwhile.
    m_parts.window.startTimer(kReconnectTimerId, 1000);
    m_reconnectPending = true;
}

void ViewerSession::enterConnectedButtons()
{
    m_parts.ui.setButtonEnabled(button::Connect, false);
    m_parts.ui.setButtonEnabled(button::Disconnect, true);
    // Both groups are enabled while connecting. applyLoginRights narrows them by the rights once
    // the login succeeds.
    setRightsGroups(true);
    m_parts.media.startWorkers();
}

void ViewerSession::enterDisconnectedButtons()
{
    // Stop the workers first: a mode or key-lock change they queued must not
    // re-enable keys after the disconnected states below.
    m_parts.media.stopWorkers();
    m_parts.ui.discardWorkerChanges();
    m_parts.ui.setButtonEnabled(button::Connect, true);
    m_parts.ui.setButtonEnabled(button::Disconnect, false);
    setRightsGroups(false);
}

void ViewerSession::setRightsGroups(bool enabled)
{
    for (std::uint32_t id : detail::kLiveGroup)
        m_parts.ui.setButtonEnabled(id, enabled);
    for (std::uint32_t id : detail::kPtzGroup)
        m_parts.ui.setButtonEnabled(id, enabled);
}

} // namespace viewer
