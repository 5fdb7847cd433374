// Commands out: the view's button commands, PTZ, the panels' play state, and
// every packet the session sends (only while logged in, the login excepted).
#include "viewer/session/ViewerSession.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "viewer/session/ViewerSessionTables.h"

namespace viewer {
namespace {

using detail::findPtzButton;
using detail::kPtzStopAction;
using detail::PtzButton;

// Command ids run from 20000 to 20084 inclusive (UM_BUTTON_CLICK 20000 + n). runCommand ignores
// any id outside this range before it looks up PTZ buttons or reaches the switch.
constexpr std::uint32_t kFirstCommand = 20000;
constexpr std::uint32_t kLastCommand = 20084;

// Builds the 84-byte Key payload: a u32 value of 2 at offset 0, the high byte of the code at
// offset 4 and the low byte at offset 5. For example, PtzChannelBase + 3 = 0x0303 puts 0x03 in
// both bytes.
std::vector<std::uint8_t> keyPacket(std::uint16_t code)
{
    vordel::ByteWriter out(84);
    out.u32(0, 2).u8(4, static_cast<std::uint8_t>(code >> 8)).u8(5, static_cast<std::uint8_t>(code & 0xFF));
    return out.take();
}

} // namespace

// Sends the PTZ button that runCommand stored, at most once. The pending id is cleared before
// sending, so a second call does nothing until another press. In PTZ mode it sends a PtzAction
// packet, falling back to kPtzStopAction when the id has no table entry. Outside PTZ mode it sends
// the button's key code, and only if the button has one.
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
        // The UI's channel is 1-based and goes out 0-based, followed by the action and the fixed
        // values 1 and 5.
        out.u32(0, static_cast<std::uint32_t>(m_parts.ui.ptzChannel() - 1)).u32(4, action).u32(8, 1).u32(12, 5);
        send(packet::PtzAction, out.buffer());
    } else if (ptzButton != nullptr && ptzButton->keyCode != 0) {
        sendKey(ptzButton->keyCode);
    }
}

void ViewerSession::runCommand(std::uint32_t id)
{
    if (id < kFirstCommand || id > kLastCommand)
        return;
    // PTZ buttons are only recorded here and sent later by sendPendingPtz, so a newer press
    // replaces one that has not been sent yet.
    if (findPtzButton(id) != nullptr) {
        m_pendingPtz = id;
        return;
    }
    switch (id) {
    case button::Connect: operatorConnect(); break;
    case button::Disconnect: operatorDisconnect(); break;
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

void ViewerSession::keyPanelCommand()
{
    if (!m_parts.ui.keyPanelExists())
        m_parts.ui.createKeyPanel();
    if (!m_parts.ui.playbackPanelExists())
        m_parts.ui.createPlaybackPanel();
    // Both panels are created on first use. The key panel's visibility then follows the toggle
    // state of its own button.
    m_parts.ui.showKeyPanel(m_parts.ui.buttonOn(button::KeyPanel));
}

void ViewerSession::showWaiting()
{
    m_parts.ui.showWaitingDialog(m_parts.captions.lookup("MESSAGE", "WAITING FOR SERVER RESPONSE"));
}

void ViewerSession::setupCommand()
{
    // Any open setup sheet is destroyed first. The waiting dialog then covers the wait for the
    // stream settings reply.
    if (!loggedIn())
        return;
    if (m_parts.ui.setupSheetExists())
        m_parts.ui.destroySetupSheet();
    showWaiting();
    send(packet::StreamSettingsRead);
}

void ViewerSession::changePtzChannel(int step)
{
    // The channel is clamped to 1..16: a step of -1 at 1 or +1 at 16 leaves it unchanged. The key
    // goes out only in PTZ mode and only when the channel differs from the last one sent, so
    // repeated presses at a bound send nothing.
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

// Switching on also sends the current channel's key and records it as the last one sent.
// changePtzChannel then resends only on a real change.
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

// The playback panel is created first whatever the value. Value 1 records playback. Value 2 shows
// the panel only when the stored state is already 2, because this method never turns 1 into 2.
// Value 0 hides the panel and clears the state. Any other value changes nothing further.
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

// Every packet except the login goes through this gate. The login uses sendAlways because it is
// sent while the state is still Connecting.
bool ViewerSession::send(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    if (!loggedIn())
        return false;
    return sendAlways(type, payload);
}

bool ViewerSession::sendAlways(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    // Holds m_sendMutex for the whole packet, so callers on different threads never interleave
    // packets on the link.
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
    // Checked before the members below change, so a refused request leaves the stored year, month
    // and list flag untouched.
    if (!loggedIn())
        return false;
    vordel::ByteWriter out(16);
    // Layout: a u32 of 0 at offset 4 selects this list (sendRecordListRequest puts 1 there), byte
    // 9 holds the month and the u16 at offset 10 holds the year.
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
    // Years below 2000 are taken as offsets into the 2000s: 7 becomes 2007, while 2007 stays as it
    // is. The reserved field is zeroed before encoding, and bytes 12 and 13 are both set to 2.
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
    // Checked here so that the waiting dialog never appears for a request that send() would
    // refuse.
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
    // The waiting dialog is shown only when the u32 at offset 4 of the payload is 0. Any other
    // value sends without it.
    if (vordel::getU32(payload.data() + 4) == 0)
        showWaiting();
    return send(packet::TwoWayAudioSettings, payload);
}

} // namespace viewer
