#include "viewer/session/ViewerSession.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>

namespace viewer {
namespace {

namespace msg = vordel::msg;

constexpr std::uint32_t kFirstCommand = 20000;
constexpr std::uint32_t kLastCommand = 20084;
constexpr std::uint32_t kPtzStop = 1;  // pending command: the stop action
constexpr int kCornerSize = 10;
constexpr std::size_t kLoginReplySize = 32;
constexpr std::size_t kDiagnosticLimit = 999;  // a 1000-character buffer with its terminator

constexpr std::array<std::uint32_t, 4> kLiveGroup{20012, 20016, 20076, 20080};
constexpr std::array<std::uint32_t, 15> kPtzGroup{20020, 20024, 20028, 20032, 20036, 20040, 20044, 20048,
                                                  20052, 20056, 20060, 20064, 20068, 20072, 20084};

// The PTZ and direction buttons: PTZ action in PTZ mode, key code otherwise (0: none).
struct PtzButton {
    std::uint32_t id;
    std::uint32_t action;
    std::uint16_t keyCode;
};
constexpr std::array<PtzButton, 12> kPtzButtons{{
    {20020, 13, 0},      {20024, 12, 0},      {20036, 11, 0},      {20040, 10, 0},
    {20044, 0, 0x0026},  {20048, 1, 0x0506},  {20052, 2, 0x0027},  {20056, 3, 0x0507},
    {20060, 4, 0x0028},  {20064, 5, 0x0508},  {20068, 6, 0x0025},  {20072, 7, 0x0505},
}};
constexpr std::uint32_t kPtzStopAction = 22;

const PtzButton* findPtzButton(std::uint32_t id)
{
    const auto it = std::find_if(kPtzButtons.begin(), kPtzButtons.end(), [id](const PtzButton& b) { return b.id == id; });
    return it == kPtzButtons.end() ? nullptr : &*it;
}

const char* loginText(std::uint32_t code)
{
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

std::span<const std::uint8_t> payloadOf(const platform::Message& message)
{
    const auto* info = reinterpret_cast<const SocketMsgInfo*>(message.wParam);
    const auto* data = reinterpret_cast<const std::uint8_t*>(message.lParam);
    if (info == nullptr || data == nullptr)
        return {};
    return {data, info->length};
}

std::uint16_t packetType(const platform::Message& message)
{
    const auto* info = reinterpret_cast<const SocketMsgInfo*>(message.wParam);
    return info == nullptr ? 0 : info->type;
}

// Unsigned decimal as the edit field holds it; 0 when it is not a number.
std::uint32_t parsePort(std::u16string_view text)
{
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
    return platform::CodePage::system().fromUtf16(text.substr(0, std::min(text.size(), maxChars)));
}

std::vector<std::uint8_t> keyPacket(std::uint16_t code)
{
    vordel::ByteWriter out(84);
    out.u32(0, 2).u8(4, static_cast<std::uint8_t>(code >> 8)).u8(5, static_cast<std::uint8_t>(code & 0xFF));
    return out.take();
}

std::string speedText(const Captions& captions, std::uint8_t speed)
{
    char text[300];
    if (speed <= 4) {
        std::snprintf(text, sizeof text, "%s %d", captions.lookup("VIEW", "SLOW").c_str(), 5 - speed);
        return text;
    }
    if (speed == 5)
        return captions.lookup("VIEW", "NORMAL");
    if (speed <= 10) {
        std::snprintf(text, sizeof text, "%s %d", captions.lookup("VIEW", "FAST").c_str(), speed - 5);
        return text;
    }
    return "INVAILD Speed";
}

} // namespace

ViewerSession::ViewerSession(ViewerSessionParts parts)
    : m_parts(std::move(parts))
    , m_watchdog([window = &m_parts.window] { window->post(msg::UM_RECONNECT); },
                 [ticker = &m_parts.ticker] { return ticker->nowMs(); })
{
}

ViewerSession::~ViewerSession()
{
    m_parts.ticker.stop();
    if (m_reconnectPending)
        m_parts.window.killTimer(kReconnectTimerId);
    stopAnswerWait();
}

// ---------------------------------------------------------------- messages

std::optional<platform::LResult> ViewerSession::handleMessage(const platform::Message& message)
{
    if (msg::isLinkPacket(message.id)) {
        onPacket(message);
        return 0;
    }
    switch (message.id) {
    case msg::LINK_STREAM_DATA:
        onBulk(message);
        return 0;
    case msg::LINK_CONNECT_RESULT:
        onConnectResult(message.wParam != 0);
        return 0;
    case msg::LINK_CLOSED:
        disconnectRoutine();
        return 0;
    case msg::LINK_TALK_READY:
        onTalkReady();
        return 0;
    case msg::LINK_TALK_CLOSED:
        onTalkClosed();
        return 0;
    case msg::LINK_MENU_INVALID_3:
        return 0;
    case msg::UM_BUTTON_CLICK:
        runCommand(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::UM_BUTTON_DOWN:
    case msg::UM_BUTTON_UP:
        if (findPtzButton(static_cast<std::uint32_t>(message.wParam)) == nullptr)
            return std::nullopt;
        m_pendingPtz = message.id == msg::UM_BUTTON_DOWN ? static_cast<std::uint32_t>(message.wParam) : kPtzStop;
        return 0;
    case msg::UM_RECONNECT:
        onReconnect();
        return 0;
    case msg::UM_MIC_DATA:
        if (message.lParam != 0 && message.wParam != 0)
            m_parts.media.microphoneDataIn(
                {reinterpret_cast<const std::uint8_t*>(message.lParam), static_cast<std::size_t>(message.wParam)});
        return 0;
    case msg::UM_PLAY_STATE:
        onPlayState(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::WM_TIMER:
        if (message.wParam == kAnswerTimerId) {
            onAnswerTimeout();
            return 0;
        }
        if (message.wParam != kReconnectTimerId)
            return std::nullopt;
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
        connectCommand();
        return 0;
    case UM_SESSION_STATUS_TEXT:
        if (message.lParam != 0)
            showStatus(*reinterpret_cast<const std::string*>(message.lParam));
        return 0;
    case UM_SESSION_DIAGNOSTIC:
        if (message.lParam != 0)
            addDiagnostic(*reinterpret_cast<const std::string*>(message.lParam));
        return 0;
    default:
        return std::nullopt;
    }
}

void ViewerSession::onConnectResult(bool connected)
{
    if (!connected) {
        showStatus("CONNECTION FAILURE");
        enterDisconnectedButtons();
        return;
    }
    showStatus("CONNECTION SUCCESS");
    if (!m_parts.link.sendInitPacket()) {
        disconnectRoutine();
        return;
    }
    // A recorder that takes the connection but never answers must not leave
    // the operator at "CONNECTION SUCCESS".
    m_parts.window.startTimer(kAnswerTimerId, kAnswerWaitMs);
    m_answerPending = true;
}

void ViewerSession::onAnswerTimeout()
{
    stopAnswerWait();
    if (m_state.load() != SessionState::Connecting)
        return;
    showStatus("NO RESPONSE FROM DVR");
    disconnectRoutine();
}

void ViewerSession::stopAnswerWait()
{
    if (!m_answerPending)
        return;
    m_parts.window.killTimer(kAnswerTimerId);
    m_answerPending = false;
}

void ViewerSession::onPacket(const platform::Message& message)
{
    m_watchdog.packetReceived();
    const std::span<const std::uint8_t> payload = payloadOf(message);
    switch (packetType(message)) {
    case packet::Login: onLoginReply(payload); break;
    case packet::PlayFromTime: m_parts.window.post(msg::UM_PLAY_STATE, 1); break;
    case packet::TimeRange: onTimeRange(payload); break;
    case packet::List: onListHeader(payload); break;
    case packet::Identity: onIdentityReply(payload); break;
    case packet::StreamInfo: onStreamInfo(payload); break;
    case packet::Version: onVersion(payload); break;
    case packet::StreamSettingsRead: onStreamSettings(payload); break;
    case packet::StreamSettingsWrite: m_parts.media.emptyQueues(); break;
    case packet::TalkOpen: onTalkOpenReply(payload); break;
    case packet::TalkEnd: onTalkEnd(); break;
    case packet::TalkAudio: onAudioHeader(payload); break;
    case packet::TalkControl: onTalkControl(payload); break;
    case packet::TimeZone: onTimeZone(payload); break;
    case packet::TwoWayAudioSettings: onTwoWayAudioSettings(payload); break;
    default: break;
    }
}

void ViewerSession::onBulk(const platform::Message& message)
{
    m_watchdog.packetReceived();
    sendPendingPtz();
    const auto* info = reinterpret_cast<const StreamDataInfo*>(message.lParam);
    if (info == nullptr || info->data == nullptr || info->length == 0)
        return;
    const std::span<const std::uint8_t> data(info->data, info->length);
    switch (packetType(message)) {
    case packet::StreamInfo: onVideoFrame(data); break;
    case packet::TalkAudio: m_parts.media.audioIn(data, m_audioTimestamp); break;
    case packet::CameraTitles: onCameraTitles(data); break;
    case packet::List: onListData(data); break;
    default: break;
    }
}

// ---------------------------------------------------------------- login

void ViewerSession::onVersion(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (in.has(4))
        m_recorderVersion = in.u32(0);
    const std::string user = multibyte(m_parts.ui.fieldText(ViewField::User), 50);
    const std::string password = multibyte(m_parts.ui.fieldText(ViewField::Password), 20);
    vordel::ByteWriter login(272);
    login.text(0, user, 128).text(128, password, 132).u32(260, 4);
    if (!sendAlways(packet::Login, login.buffer()))
        disconnectRoutine();
}

void ViewerSession::onLoginReply(std::span<const std::uint8_t> payload)
{
    stopAnswerWait();
    const std::uint32_t code = payload.size() >= kLoginReplySize ? vordel::ByteReader(payload).u32(0) : 0;
    if (code == 1) {
        enterLoggedIn(payload);
        return;
    }
    showStatus(loginText(code));
    disconnectRoutine();
}

void ViewerSession::enterLoggedIn(std::span<const std::uint8_t> reply)
{
    vordel::ByteReader in(reply);
    const std::uint32_t channels = in.u8(7);
    char line[32];
    std::snprintf(line, sizeof line, "%u CH DVR", static_cast<unsigned>(channels));
    addDiagnostic(line);
    m_parts.ticker.start([this](std::uint32_t elapsedMs) { m_watchdog.tick(elapsedMs); },
                         [this] { return m_watchdog.msUntilDue(); });
    std::copy_n(reply.begin(), m_loginReply.size(), m_loginReply.begin());
    m_recorderType = in.u8(4);
    m_deinterlaceOff.store(in.u8(5));
    m_rights.store(in.u32(28));
    setState(SessionState::LoggedIn);
    showStatus("LOGIN SUCCESS");
    m_clientId = in.u32(24);
    m_channelCount.store(channels);
    vordel::ByteWriter identity(32);
    identity.u32(0, m_clientId);
    if (!send(packet::Identity, identity.buffer())) {
        disconnectRoutine();
        return;
    }
    applyLoginRights();
}

void ViewerSession::applyLoginRights()
{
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
    if (!in.has(4) || in.u32(0) != 1 || !loggedIn())
        return;
    send(packet::TimeZone);
}

void ViewerSession::onTimeZone(std::span<const std::uint8_t> payload)
{
    const auto zone = TimeZonePacket::decode(payload);
    if (!zone || zone->valid != 1)
        return;
    m_parts.events.setTimeRules(m_time.setRules(*zone));
    vordel::ByteWriter ack(8);
    ack.u32(0, 1);
    send(packet::TimeZoneAck, ack.buffer());
}

// ---------------------------------------------------------------- other packets

void ViewerSession::onTimeRange(std::span<const std::uint8_t> payload)
{
    if (payload.size() < 24)
        return;
    m_rangeFirst = vordel::DvrTime::decode(payload.subspan(8, 8));
    m_rangeLast = vordel::DvrTime::decode(payload.subspan(16, 8));
    if (m_rangeFirst->year == 0 || m_rangeLast->year == 0) {
        addDiagnostic("INVALID DVR TIME");
        return;
    }
    const bool requested = m_searchRequested;
    m_searchRequested = false;
    if (!requested || m_searchDialogOpen)
        return;
    m_searchDialogOpen = true;
    const vordel::DvrTime first = *m_rangeFirst;
    const vordel::DvrTime last = *m_rangeLast;
    m_parts.ui.runSearchDialog(first, last);
    m_searchDialogOpen = false;
}

void ViewerSession::onListHeader(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(12))
        return;
    m_listHeader = ListHeader{in.u32(0), in.u32(4), in.u32(8)};
    if (m_listHeader->count != 0)
        return;
    if (m_listHeader->mode == 0)
        postToSearchDialog(msg::UM_EVENT_LIST_READY, 0, 0);
    else if (m_listHeader->mode == 1)
        postToSearchDialog(msg::UM_RECORD_LIST_READY, 0, 0);
}

void ViewerSession::onStreamInfo(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(30))
        return;
    m_streamInfo.keyFrame = in.u32(4) == 1;
    m_streamInfo.timestampMs = in.u32(16);
    // A frame rate of 0 is passed on as it is; the media side gives it a safe interval.
    m_streamInfo.frameRate = in.u8(29);
}

void ViewerSession::onStreamSettings(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(24))
        return;
    m_parts.ui.destroyWaitingDialog();
    if (!m_parts.ui.setupSheetExists())
        m_parts.ui.createSetupSheet();
    m_parts.ui.applyStreamSettings(in.u32(0), in.u32(8), in.u32(20));
    m_parts.ui.showSetupSheet();
}

void ViewerSession::onTwoWayAudioSettings(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(20) || in.u32(0) != 1 || in.u16(4) != 0)
        return;
    m_parts.ui.destroyWaitingDialog();
    if (m_parts.ui.setupSheetExists())
        m_parts.ui.applyTwoWayAudioSettings(in.u32(8), in.u32(12), in.u32(16));
}

void ViewerSession::onAudioHeader(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (in.has(12))
        m_audioTimestamp = in.u32(8);
}

// ---------------------------------------------------------------- bulk data

void ViewerSession::onVideoFrame(std::span<const std::uint8_t> data)
{
    if (m_statistics) {
        ++m_statFrames;
        m_statBytes += data.size();
        const std::uint32_t second = m_watchdog.milliseconds() / 1000;
        if (second != m_statSecond) {
            m_statSecond = second;
            char line[96];
            std::snprintf(line, sizeof line, "<<< recv cnt, size : %u, %llu \n", static_cast<unsigned>(m_statFrames),
                          static_cast<unsigned long long>(m_statBytes));
            addDiagnostic(line);
            m_statFrames = 0;
            m_statBytes = 0;
        }
    }
    m_parts.media.videoFrameIn(data, m_streamInfo);
}

void ViewerSession::onCameraTitles(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kRecord = 32;
    const std::size_t records = std::min<std::size_t>(m_channelCount.load(), data.size() / kRecord);
    for (std::size_t i = 0; i < records; ++i) {
        const auto record = data.subspan(i * kRecord, kRecord);
        m_parts.media.setCameraTitle(vordel::getU32(record.data()), record.subspan(4, 28));
    }
}

void ViewerSession::onListData(std::span<const std::uint8_t> data)
{
    if (!m_listHeader)
        return;
    const ListHeader header = *m_listHeader;
    if (header.mode == 0) {
        const std::uint32_t total = header.total != 0 ? header.total : header.count;
        bool complete = false;
        if (!m_listInProgress) {
            m_listInProgress = true;
            complete = m_parts.events.beginMonthFile(total, header.count, m_requestYear, m_requestMonth, data);
        } else {
            complete = m_parts.events.appendChunk(header.count, data);
        }
        if (complete) {
            m_listInProgress = false;
            postToSearchDialog(msg::UM_EVENT_LIST_READY, static_cast<platform::WParam>(total) * 32, 0);
        }
    } else if (header.mode == 1) {
        m_recordList = std::make_shared<std::vector<std::uint8_t>>(data.begin(), data.end());
        postToSearchDialog(msg::UM_RECORD_LIST_READY, m_recordList->size(),
                           reinterpret_cast<platform::LParam>(m_recordList->data()), m_recordList);
    }
}

void ViewerSession::postToSearchDialog(std::uint32_t id, platform::WParam wParam, platform::LParam lParam,
                                       std::shared_ptr<void> payload)
{
    platform::Window* dialog = m_parts.ui.searchDialogWindow();
    if (dialog != nullptr)
        dialog->post(platform::Message{id, wParam, lParam, std::move(payload)});
}

void ViewerSession::sendPendingPtz()
{
    const std::uint32_t pending = m_pendingPtz;
    if (pending == 0)
        return;
    m_pendingPtz = 0;
    const PtzButton* ptzButton = findPtzButton(pending);
    if (m_ptzMode.load()) {
        const std::uint32_t action = ptzButton != nullptr ? ptzButton->action : kPtzStopAction;
        vordel::ByteWriter out(16);
        out.u32(0, static_cast<std::uint32_t>(m_parts.ui.ptzChannel() - 1)).u32(4, action).u32(8, 1).u32(12, 5);
        send(packet::PtzAction, out.buffer());
    } else if (ptzButton != nullptr && ptzButton->keyCode != 0) {
        sendKey(ptzButton->keyCode);
    }
}

// ---------------------------------------------------------------- commands

void ViewerSession::runCommand(std::uint32_t id)
{
    if (id < kFirstCommand || id > kLastCommand)
        return;
    if (findPtzButton(id) != nullptr) {
        m_pendingPtz = id;
        return;
    }
    switch (id) {
    case button::Connect: connectCommand(); break;
    case button::Disconnect: disconnectCommand(); break;
    case button::Close: m_parts.ui.closeHost(); break;
    case button::KeyPanel: keyPanelCommand(); break;
    case button::Setup: setupCommand(); break;
    case button::PtzChannelDown: changePtzChannel(-1); break;
    case button::PtzChannelUp: changePtzChannel(+1); break;
    case button::Talk: talkCommand(); break;
    case button::Search: searchCommand(); break;
    case button::PtzMode: ptzModeCommand(); break;
    default: break;
    }
}

void ViewerSession::connectCommand()
{
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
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
        return;
    }
    const std::string host = platform::CodePage::system().fromUtf16(address);
    const _tagConnectSocketInfo info = linkapi::makeConnectInfo(host, port, linkapi::kViewerReceiveSize);
    showStatus("PLEASE WAIT...");
    if (!m_parts.link.connect(info))
        return;
    setState(SessionState::Connecting);
    m_parts.ui.saveConnectionSettings();
    enterConnectedButtons();
}

void ViewerSession::disconnectCommand()
{
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
    if (loggedIn())
        sendU32(packet::Stop, 0);
    if (m_talkState.load() == TalkState::Talking)
        endTalking();
    m_parts.ui.setButtonOn(button::Talk, false);
    m_talkState.store(TalkState::Idle);
    disconnectRoutine();
}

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
    if (m_reconnectPending) {
        m_parts.window.killTimer(kReconnectTimerId);
        m_reconnectPending = false;
    }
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
    for (std::uint32_t id : kLiveGroup)
        m_parts.ui.setButtonEnabled(id, enabled);
    for (std::uint32_t id : kPtzGroup)
        m_parts.ui.setButtonEnabled(id, enabled);
}

void ViewerSession::keyPanelCommand()
{
    if (!m_parts.ui.keyPanelExists())
        m_parts.ui.createKeyPanel();
    if (!m_parts.ui.playbackPanelExists())
        m_parts.ui.createPlaybackPanel();
    m_parts.ui.showKeyPanel(m_parts.ui.buttonOn(button::KeyPanel));
}

void ViewerSession::showWaiting()
{
    m_parts.ui.showWaitingDialog(m_parts.captions.lookup("MESSAGE", "WAITING FOR SERVER RESPONSE"));
}

void ViewerSession::setupCommand()
{
    if (!loggedIn())
        return;
    if (m_parts.ui.setupSheetExists())
        m_parts.ui.destroySetupSheet();
    showWaiting();
    send(packet::StreamSettingsRead);
}

void ViewerSession::changePtzChannel(int step)
{
    int channel = m_parts.ui.ptzChannel();
    if ((step < 0 && channel > 1) || (step > 0 && channel < 16))
        channel += step;
    m_parts.ui.setPtzChannel(channel);
    if (m_ptzMode.load() && channel != m_lastPtzChannelSent) {
        sendKey(static_cast<std::uint16_t>(keycode::PtzChannelBase + channel));
        m_lastPtzChannelSent = channel;
    }
}

void ViewerSession::searchCommand()
{
    if (!loggedIn())
        return;
    send(packet::TimeRange);
    m_searchRequested = true;
}

void ViewerSession::ptzModeCommand()
{
    if (m_ptzMode.load()) {
        sendKey(keycode::PtzModeOff);
        m_ptzMode.store(false);
        m_parts.ui.setButtonOn(button::PtzMode, false);
        return;
    }
    sendKey(keycode::PtzModeOn);
    m_ptzMode.store(true);
    m_parts.ui.setButtonOn(button::PtzMode, true);
    const int channel = m_parts.ui.ptzChannel();
    sendKey(static_cast<std::uint16_t>(keycode::PtzChannelBase + channel));
    m_lastPtzChannelSent = channel;
}

void ViewerSession::onPlayState(std::uint32_t value)
{
    if (!m_parts.ui.playbackPanelExists())
        m_parts.ui.createPlaybackPanel();
    if (value == 1) {
        m_playState.store(1);
    } else if (value == 2) {
        if (m_playState.load() == 2)
            m_parts.ui.showPlaybackPanel(true);
    } else if (value == 0) {
        m_parts.ui.showPlaybackPanel(false);
        m_playState.store(0);
    }
}

// ---------------------------------------------------------------- talk

void ViewerSession::talkCommand()
{
    if (!loggedIn()) {
        m_parts.ui.setButtonOn(button::Talk, false);
        return;
    }
    if (m_parts.ui.buttonOn(button::Talk)) {
        if (m_talkState.load() == TalkState::Idle) {
            send(packet::TalkRequest);
            showWaiting();
            m_talkState.store(TalkState::Requested);
        }
        return;
    }
    const TalkState state = m_talkState.load();
    if (state == TalkState::Talking) {
        endTalking();
        m_talkState.store(TalkState::Idle);
    } else if (state == TalkState::ChannelReady) {
        sendU32(packet::TalkEnd, m_clientId);
        send(packet::TalkClosed);
        m_talkState.store(TalkState::Idle);
    }
    m_parts.ui.destroyWaitingDialog();
}

void ViewerSession::endTalking()
{
    sendU32(packet::TalkControl, 2);
    sendU32(packet::TalkEnd, m_clientId);
    send(packet::TalkClosed);
    m_parts.media.stopMicrophone();
    m_parts.media.stopSound();
}

void ViewerSession::onTalkReady()
{
    if (loggedIn())
        sendU32(packet::TalkOpen, m_clientId);
    m_talkState.store(TalkState::ChannelReady);
}

void ViewerSession::onTalkClosed()
{
    send(packet::TalkClosed);
    m_parts.media.stopMicrophone();
    m_parts.ui.setButtonOn(button::Talk, false);
    m_talkState.store(TalkState::Idle);
}

void ViewerSession::onTalkOpenReply(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(4) || !loggedIn())
        return;
    switch (in.u32(0)) {
    case 1:
        if (!m_parts.ui.buttonOn(button::Talk)) {
            // Talk was switched off while the request was pending: end the
            // exchange instead of opening the microphone.
            sendU32(packet::TalkEnd, m_clientId);
            send(packet::TalkClosed);
            m_parts.ui.destroyWaitingDialog();
            m_talkState.store(TalkState::Idle);
            break;
        }
        showStatus("TWOWAY AUDIO CONNECTION SUCCESS");
        sendU32(packet::TalkControl, 1);
        m_parts.media.startMicrophone();
        m_parts.media.allowSoundStart();
        m_parts.ui.destroyWaitingDialog();
        m_talkState.store(TalkState::Talking);
        break;
    case 2:
        sendU32(packet::TalkControl, 1);
        m_parts.ui.destroyWaitingDialog();
        break;
    case 0:
        showStatus("TWOWAY AUDIO CONNECTION FAILURE");
        m_parts.ui.destroyWaitingDialog();
        break;
    default:
        m_parts.ui.destroyWaitingDialog();
        break;
    }
}

void ViewerSession::onTalkEnd()
{
    if (!loggedIn())
        return;
    send(packet::TalkClosed);
    m_talkState.store(TalkState::Idle);
}

void ViewerSession::onTalkControl(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(4) || !loggedIn())
        return;
    const std::uint32_t value = in.u32(0);
    if (value == 1) {
        m_talkState.store(TalkState::Talking);
    } else if (value == 2) {
        sendU32(packet::TalkEnd, m_clientId);
        m_talkState.store(TalkState::Closing);
    }
}

bool ViewerSession::sendTalkAudio(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || !loggedIn() || m_talkState.load() != TalkState::Talking)
        return false;
    vordel::ByteWriter header(16);
    header.u32(0, 1).u32(4, static_cast<std::uint32_t>(bytes.size()));
    std::lock_guard lock(m_sendMutex);
    if (!m_parts.link.sendPacket(packet::TalkAudio, header.buffer()))
        return false;
    return m_parts.link.sendStream(packet::TalkAudio, bytes);
}

// ---------------------------------------------------------------- sending

bool ViewerSession::send(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    if (!loggedIn())
        return false;
    return sendAlways(type, payload);
}

bool ViewerSession::sendAlways(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    std::lock_guard lock(m_sendMutex);
    return m_parts.link.sendPacket(type, payload);
}

bool ViewerSession::sendU32(std::uint16_t type, std::uint32_t value)
{
    vordel::ByteWriter out(4);
    out.u32(0, value);
    return send(type, out.buffer());
}

bool ViewerSession::sendKey(std::uint16_t code)
{
    return send(packet::Key, keyPacket(code));
}

bool ViewerSession::sendEventListRequest(int year, int month)
{
    if (!loggedIn())
        return false;
    vordel::ByteWriter out(16);
    out.u32(4, 0).u8(8, 0).u8(9, static_cast<std::uint8_t>(month)).u16(10, static_cast<std::uint16_t>(year));
    m_requestYear = year;
    m_requestMonth = month;
    // A list left incomplete must not swallow the chunks of the new month.
    m_listInProgress = false;
    return send(packet::List, out.buffer());
}

bool ViewerSession::sendRecordListRequest()
{
    vordel::ByteWriter out(16);
    out.u32(4, 1);
    return send(packet::List, out.buffer());
}

bool ViewerSession::sendPlayFromTime(const vordel::DvrTime& time)
{
    vordel::DvrTime sent = time;
    if (sent.year < 2000)
        sent.year = static_cast<std::uint16_t>(sent.year + 2000);
    sent.reserved = 0;
    vordel::ByteWriter out(16);
    out.bytes(4, sent.encode()).u8(12, 2).u8(13, 2);
    return send(packet::PlayFromTime, out.buffer());
}

bool ViewerSession::sendStreamSettingsRead()
{
    if (!loggedIn())
        return false;
    showWaiting();
    return send(packet::StreamSettingsRead);
}

bool ViewerSession::sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload)
{
    return send(packet::StreamSettingsWrite, payload);
}

bool ViewerSession::sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload)
{
    if (!loggedIn())
        return false;
    if (vordel::getU32(payload.data() + 4) == 0)
        showWaiting();
    return send(packet::TwoWayAudioSettings, payload);
}

void ViewerSession::setState(SessionState state)
{
    m_state.store(state);
    m_watchdog.setArmed(state == SessionState::LoggedIn);
}

// ---------------------------------------------------------------- status list

void ViewerSession::showStatus(std::string_view text)
{
    m_parts.statusLine.append(m_parts.captions.lookup("VIEW", text));
}

void ViewerSession::addDiagnostic(std::string_view line)
{
    m_parts.statusLine.append(std::string(line.substr(0, kDiagnosticLimit)));
}

void ViewerSession::showStatusText(std::string_view text, std::stop_token stop)
{
    if (m_parts.window.isWindowThread()) {
        showStatus(text);
        return;
    }
    // The message owns its text: a sender stopped while waiting leaves it queued.
    auto copy = std::make_shared<std::string>(text);
    const auto pointer = reinterpret_cast<platform::LParam>(copy.get());
    m_parts.window.send(platform::Message{UM_SESSION_STATUS_TEXT, 0, pointer, std::move(copy)}, stop);
}

void ViewerSession::addDiagnosticLine(std::string_view line, std::stop_token stop)
{
    if (m_parts.window.isWindowThread()) {
        addDiagnostic(line);
        return;
    }
    auto copy = std::make_shared<std::string>(line);
    const auto pointer = reinterpret_cast<platform::LParam>(copy.get());
    m_parts.window.send(platform::Message{UM_SESSION_DIAGNOSTIC, 0, pointer, std::move(copy)}, stop);
}

// ---------------------------------------------------------------- frame status (display worker)

void ViewerSession::applyFrameStatus(const FrameStatusBlock& status, std::stop_token stop)
{
    applyPlaybackStatus(status, stop);
    {
        std::lock_guard lock(m_statusMutex);
        m_latestStatus = status;
    }
    if (status.mode != m_lastMode.load())
        applyModeChange(status.mode, stop);
    const bool anyChannel = status.anyChannelFlagged(m_channelCount.load());
    if (m_anyChannel.exchange(anyChannel) != anyChannel)
        m_parts.ui.refreshKeyPanel();
    applyKeyLock(status.keyLock, stop);
}

void ViewerSession::applyPlaybackStatus(const FrameStatusBlock& status, std::stop_token stop)
{
    if (status.mode != static_cast<std::uint8_t>(RecorderMode::Play)) {
        std::uint32_t playing = 2;
        if (m_playState.compare_exchange_strong(playing, 0))
            m_parts.window.post(msg::UM_PLAY_STATE, 0);
        return;
    }
    const int byte = status.playbackStatus & 0x3F;
    if (m_lastPlaybackByte.exchange(byte) != byte) {
        const Captions& captions = m_parts.captions;
        std::string text;
        if ((byte & FrameStatusBlock::kPauseBit) != 0) {
            text = captions.lookup("VIEW", "PAUSE");
        } else {
            const std::string direction = captions.lookup("VIEW", (byte & 0x20) != 0 ? "BACKWARD PLAY" : "FORWARD PLAY");
            text = direction + " : " + speedText(captions, static_cast<std::uint8_t>(byte & 0x0F));
        }
        showStatusText(text, stop);
    }
    std::uint32_t requested = 1;
    if ((status.playbackStatus & FrameStatusBlock::kPauseBit) == 0 && m_playState.compare_exchange_strong(requested, 2))
        m_parts.window.post(msg::UM_PLAY_STATE, 2);
}

void ViewerSession::applyModeChange(std::uint8_t mode, std::stop_token stop)
{
    m_lastMode.store(mode);
    showStatusText(recorderModeText(mode), stop);
    m_parts.ui.refreshKeyPanel();
    const std::uint32_t flags = m_rights.load();
    const bool searchRight = (flags & rights::Search) != 0;
    if (mode == 1 || mode == 2 || mode == 7 || mode == 15) {
        if (!searchRight) {
            m_displayEnabled.store(false);
            showStatusText("YOU DO NOT HAVE ACCESS", stop);
        }
        m_parts.ui.setButtonEnabled(button::Search, false);
    } else {
        m_parts.ui.setButtonEnabled(button::Search, searchRight);
    }
    const bool ptz = mode == static_cast<std::uint8_t>(RecorderMode::Ptz) && (flags & rights::Control) != 0;
    m_ptzMode.store(ptz);
    m_parts.ui.setButtonOn(button::PtzMode, ptz);
}

void ViewerSession::applyKeyLock(std::uint8_t keyLock, std::stop_token stop)
{
    if (m_keyLock.exchange(keyLock) == keyLock)
        return;
    const std::uint32_t flags = m_rights.load();
    if (keyLock != 0) {
        m_parts.ui.hideSetupSheet();
        m_parts.ui.showPlaybackPanel(false);
        m_parts.ui.showKeyPanel(false);
        m_parts.ui.setButtonOn(button::KeyPanel, false);
        setRightsGroups(false);
        showStatusText("KEYLOCK ON", stop);
        return;
    }
    if ((flags & rights::Control) != 0) {
        for (std::uint32_t id : kPtzGroup)
            m_parts.ui.setButtonEnabled(id, true);
        m_parts.ui.setButtonEnabled(button::KeyPanel, true);
        m_parts.ui.setButtonEnabled(button::Setup, true);
    }
    if ((flags & rights::Search) != 0)
        m_parts.ui.setButtonEnabled(button::Search, true);
    showStatusText("KEYLOCK OFF", stop);
}

FrameStatusBlock ViewerSession::latestStatus() const
{
    std::lock_guard lock(m_statusMutex);
    return m_latestStatus;
}

DisplayDateTime ViewerSession::toDisplayTime(const vordel::DvrTime& recorderTime) const
{
    const CalendarTime recorder{recorderTime.year, recorderTime.month, recorderTime.day,
                                recorderTime.hour, recorderTime.minute, recorderTime.second};
    const CalendarTime shown = m_time.toDisplayTime(recorder).time;
    return {shown.year, shown.month, shown.day, shown.hour, shown.minute, shown.second};
}

// ---------------------------------------------------------------- hidden diagnostics

bool ViewerSession::cornerClick(MouseButton mouseButton, int x, int y)
{
    if (x < 0 || y < 0 || x >= kCornerSize || y >= kCornerSize)
        return false;
    if (mouseButton == MouseButton::Right) {
        m_keyMode = true;
        addDiagnostic("KEY MODE");
    } else {
        m_statistics = !m_statistics;
    }
    return true;
}

bool ViewerSession::keyPressed(char key)
{
    if (!m_keyMode)
        return false;
    switch (key) {
    case '1':
        addDiagnostic("DELETE NET ENTRY");
        m_parts.neighbours.deleteAll();
        return true;
    case '2':
        connectCommand();
        return true;
    case '3':
        disconnectCommand();
        return true;
    default:
        return false;
    }
}

} // namespace viewer
