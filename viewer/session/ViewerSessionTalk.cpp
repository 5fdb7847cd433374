// Talk: the two-way audio exchange with the recorder and the microphone's audio.
#include "viewer/session/ViewerSession.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

namespace viewer {

void ViewerSession::talkCommand()
{
    // Without a login, a press only turns the button back off.
    if (!loggedIn()) {
        m_parts.ui.setButtonOn(button::Talk, false);
        return;
    }
    if (m_parts.ui.buttonOn(button::Talk)) {
        // A repeated press while a request or exchange is under way sends nothing; only the idle
        // state starts a request.
        if (m_talkState.load() == TalkState::Idle) {
            send(packet::TalkRequest);
            showWaiting();
            m_talkState.store(TalkState::Requested);
        }
        return;
    }
    // When the button is turned off, a talking exchange ends in full and a ready channel closes
    // without touching the microphone. In the requested or closing state, only the waiting dialog
    // goes; onTalkOpenReply ends a request that is answered later.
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
    // Control value 2 is sent first, then the end packet with the client id, then the closed
    // packet; the microphone and sound stop last.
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
    // The state becomes ChannelReady even without a login, although the open request is sent only
    // when logged in.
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
        // On success, control value 1 is sent, the microphone starts, sound is allowed to start,
        // and the state becomes Talking.
        showStatus("TWOWAY AUDIO CONNECTION SUCCESS");
        sendU32(packet::TalkControl, 1);
        m_parts.media.startMicrophone();
        m_parts.media.allowSoundStart();
        m_parts.ui.destroyWaitingDialog();
        m_talkState.store(TalkState::Talking);
        break;
    case 2:
        // Reply 2 sends control value 1 and closes the waiting dialog, but it keeps the state and
        // leaves the microphone off.
        sendU32(packet::TalkControl, 1);
        m_parts.ui.destroyWaitingDialog();
        break;
    case 0:
        showStatus("TWOWAY AUDIO CONNECTION FAILURE");
        m_parts.ui.destroyWaitingDialog();
        break;
    // Any other reply only closes the waiting dialog, and the talk state stays as it was.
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
    // A value of 1 marks talking, and 2 answers with the end packet and moves to Closing; other
    // values are ignored.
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
    // The 16-byte header holds 1 at offset 0 and the audio length at offset 4. Holding m_sendMutex
    // across both sends keeps the header and its stream together with no other send between them;
    // if the header fails, no stream is sent.
    vordel::ByteWriter header(16);
    header.u32(0, 1).u32(4, static_cast<std::uint32_t>(bytes.size()));
    std::lock_guard lock(m_sendMutex);
    if (!m_parts.link.sendPacket(packet::TalkAudio, header.buffer()))
        return false;
    return m_parts.link.sendStream(packet::TalkAudio, bytes);
}

} // namespace viewer
