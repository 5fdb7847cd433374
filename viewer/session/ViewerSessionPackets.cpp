// Packets in: every received packet and bulk message, and the status block of
// each displayed frame (the display worker hands it over).
#include "viewer/session/ViewerSession.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "viewer/session/ViewerSessionTables.h"

#include <algorithm>
#include <cstdio>

namespace viewer {
namespace {

namespace msg = vordel::msg;

// The wParam carries the packet's info, which gives the length, and the lParam carries its bytes.
// When either is missing the payload is empty, and each handler's size check then turns it away.
std::span<const std::uint8_t> payloadOf(const platform::Message& message)
{
    const auto* info = reinterpret_cast<const SocketMsgInfo*>(message.wParam);
    const auto* data = reinterpret_cast<const std::uint8_t*>(message.lParam);
    if (info == nullptr || data == nullptr)
        return {};
    return {data, info->length};
}

// Without info the type reads as 0.
std::uint16_t packetType(const platform::Message& message)
{
    const auto* info = reinterpret_cast<const SocketMsgInfo*>(message.wParam);
    return info == nullptr ? 0 : info->type;
}

// Speeds 0 to 4 count down as slow 5 to 1, 5 is normal, and 6 to 10 count up as fast 1 to 5. For
// example, 3 gives the slow caption with 2 and 8 gives the fast caption with 3; the 0x0F mask
// allows up to 15, and anything above 10 gets the fixed text.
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

void ViewerSession::onPacket(const platform::Message& message)
{
    // Every packet restarts the watchdog's silence measure before it is handled, whatever its
    // type.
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
    // Pending PTZ commands go out on every bulk message, including one that carries no data and is
    // dropped below.
    sendPendingPtz();
    // A bulk message carries its data description in the lParam, while its type still comes from
    // the wParam's info.
    const auto* info = reinterpret_cast<const StreamDataInfo*>(message.lParam);
    if (info == nullptr || info->data == nullptr || info->length == 0)
        return;
    const std::span<const std::uint8_t> data(info->data, info->length);
    switch (packetType(message)) {
    case packet::StreamInfo: onVideoFrame(data); break;
    // Each audio block gets the timestamp stored by the latest audio header packet.
    case packet::TalkAudio: m_parts.media.audioIn(data, m_audioTimestamp); break;
    case packet::CameraTitles: onCameraTitles(data); break;
    case packet::List: onListData(data); break;
    default: break;
    }
}

void ViewerSession::onTimeRange(std::span<const std::uint8_t> payload)
{
    // The two times are eight bytes each, at offsets 8 and 16, so 24 bytes are needed.
    if (payload.size() < 24)
        return;
    m_rangeFirst = vordel::DvrTime::decode(payload.subspan(8, 8));
    m_rangeLast = vordel::DvrTime::decode(payload.subspan(16, 8));
    // If either year is 0, the range is reported as invalid and the function returns before the
    // search request is consumed, so the request stays pending for the next reply.
    if (m_rangeFirst->year == 0 || m_rangeLast->year == 0) {
        addDiagnostic("INVALID DVR TIME");
        return;
    }
    // The request is consumed even when a dialog is already open, so a range that arrives while
    // one runs opens no second dialog later.
    const bool requested = m_searchRequested;
    m_searchRequested = false;
    if (!requested || m_searchDialogOpen)
        return;
    m_searchDialogOpen = true;
    // The range is copied because messages keep reaching the view while the modal dialog runs. A
    // later range reply can overwrite the members meanwhile, and m_searchDialogOpen stops that
    // reply from nesting a second dialog.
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
    // A header with a count of 0 posts the ready message at once, with size 0 and no data.
    // Otherwise the ready message comes from onListData once the bulk data arrives.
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
    // The key flag is at offset 4, the timestamp at 16 and the frame rate at byte 29, hence the
    // 30-byte minimum. The values stay in m_streamInfo and travel with every following video
    // frame.
    m_streamInfo.keyFrame = in.u32(4) == 1;
    m_streamInfo.timestampMs = in.u32(16);
    // A frame rate of 0 is passed on as it is; the media side gives it a safe interval.
    m_streamInfo.frameRate = in.u8(29);
}

void ViewerSession::onStreamSettings(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    // The last field read starts at offset 20, so 24 bytes are needed. The sheet is created if
    // missing, then filled, then shown.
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
    // A reply is taken only when its first u32 is 1 and the u16 at offset 4 is 0; any other reply
    // leaves the waiting dialog open. Unlike the stream settings, the values are dropped when no
    // setup sheet exists.
    if (!in.has(20) || in.u32(0) != 1 || in.u16(4) != 0)
        return;
    m_parts.ui.destroyWaitingDialog();
    if (m_parts.ui.setupSheetExists())
        m_parts.ui.applyTwoWayAudioSettings(in.u32(8), in.u32(12), in.u32(16));
}

void ViewerSession::onAudioHeader(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    // A shorter header keeps the previous timestamp.
    if (in.has(12))
        m_audioTimestamp = in.u32(8);
}

void ViewerSession::onVideoFrame(std::span<const std::uint8_t> data)
{
    // Only video frame bytes are tallied; audio, titles and lists are not counted.
    if (m_statistics)
        countForStatistics(data.size());
    m_parts.media.videoFrameIn(data, m_streamInfo);
}

void ViewerSession::onCameraTitles(std::span<const std::uint8_t> data)
{
    constexpr std::size_t kRecord = 32;
    // Only whole 32-byte records up to the channel count are read. For example, 100 bytes with 16
    // channels gives 3 records, and the last 4 bytes are ignored. Each record is a u32 followed by
    // 28 title bytes.
    const std::size_t records = std::min<std::size_t>(m_channelCount.load(), data.size() / kRecord);
    for (std::size_t i = 0; i < records; ++i) {
        const auto record = data.subspan(i * kRecord, kRecord);
        m_parts.media.setCameraTitle(vordel::getU32(record.data()), record.subspan(4, 28));
    }
}

void ViewerSession::onListData(std::span<const std::uint8_t> data)
{
    // List data that arrives without a header is dropped.
    if (!m_listHeader)
        return;
    const ListHeader header = *m_listHeader;
    if (header.mode == 0) {
        // A total of 0 falls back to the header's count. The first chunk starts the month file for
        // the requested year and month, and later chunks append to it. Once the events part
        // reports it complete, the next chunk starts a new file.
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
            // The wParam is the total times 32, so 5 entries give 160.
            postToSearchDialog(msg::UM_EVENT_LIST_READY, static_cast<platform::WParam>(total) * 32, 0);
        }
    } else if (header.mode == 1) {
        // The bytes are copied into a shared buffer, and the message holds a reference to it. The
        // pointer in the lParam therefore stays valid for the dialog even after a later list
        // replaces m_recordList.
        m_recordList = std::make_shared<std::vector<std::uint8_t>>(data.begin(), data.end());
        postToSearchDialog(msg::UM_RECORD_LIST_READY, m_recordList->size(),
                           reinterpret_cast<platform::LParam>(m_recordList->data()), m_recordList);
    }
}

void ViewerSession::postToSearchDialog(std::uint32_t id, platform::WParam wParam, platform::LParam lParam,
                                       std::shared_ptr<void> payload)
{
    // With no search dialog running the message is dropped, and any shared payload is released
    // with it.
    platform::Window* dialog = m_parts.ui.searchDialogWindow();
    if (dialog != nullptr)
        dialog->post(platform::Message{id, wParam, lParam, std::move(payload)});
}

// The playback status is applied first. The block is then stored under the mutex, so
// latestStatus() on another thread reads a whole block. After that, the mode is applied only if it
// differs from the last one applied, followed by the channel flags and the key lock.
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
    // The exchange stores the new flag and returns the old one, so the key panel refreshes only
    // when the flag flips.
    if (m_anyChannel.exchange(anyChannel) != anyChannel)
        m_parts.ui.refreshKeyPanel();
    applyKeyLock(status.keyLock, stop);
}

void ViewerSession::applyPlaybackStatus(const FrameStatusBlock& status, std::stop_token stop)
{
    // Outside play mode, a play state of 2 drops to 0 and is posted once. The compare-exchange
    // leaves any other state untouched.
    if (status.mode != static_cast<std::uint8_t>(RecorderMode::Play)) {
        std::uint32_t playing = 2;
        if (m_playState.compare_exchange_strong(playing, 0))
            m_parts.window.post(msg::UM_PLAY_STATE, 0);
        return;
    }
    // Only the low six bits are kept: 0x20 selects the direction caption, the low four bits give
    // the speed, and kPauseBit selects the pause caption.
    const int byte = status.playbackStatus & 0x3F;
    // Text is shown only when the masked byte differs from the last one seen. For example, with
    // the pause bit clear, 0x23 gives the backward caption and the slow caption with 2.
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
    // A requested play (state 1) becomes playing (state 2) on the first unpaused status in play
    // mode, and that is posted once.
    if ((status.playbackStatus & FrameStatusBlock::kPauseBit) == 0 && m_playState.compare_exchange_strong(requested, 2))
        m_parts.window.post(msg::UM_PLAY_STATE, 2);
}

void ViewerSession::applyModeChange(std::uint8_t mode, std::stop_token stop)
{
    // The mode is stored first so that the next frame's comparison in applyFrameStatus already
    // sees it.
    m_lastMode.store(mode);
    showStatusText(recorderModeText(mode), stop);
    m_parts.ui.refreshKeyPanel();
    const std::uint32_t flags = m_rights.load();
    const bool searchRight = (flags & rights::Search) != 0;
    // In these modes the search button is disabled regardless of rights, and a user without the
    // search right also loses the display. In every other mode the button follows the search
    // right.
    if (mode == 1 || mode == 2 || mode == 7 || mode == 15) {
        if (!searchRight) {
            m_displayEnabled.store(false);
            showStatusText("YOU DO NOT HAVE ACCESS", stop);
        }
        m_parts.ui.setButtonEnabled(button::Search, false);
    } else {
        m_parts.ui.setButtonEnabled(button::Search, searchRight);
    }
    // PTZ mode needs both the PTZ recorder mode and the control right.
    const bool ptz = mode == static_cast<std::uint8_t>(RecorderMode::Ptz) && (flags & rights::Control) != 0;
    m_ptzMode.store(ptz);
    m_parts.ui.setButtonOn(button::PtzMode, ptz);
}

void ViewerSession::applyKeyLock(std::uint8_t keyLock, std::stop_token stop)
{
    // The exchange records the new value; when it equals the previous one, there is nothing to
    // change.
    if (m_keyLock.exchange(keyLock) == keyLock)
        return;
    const std::uint32_t flags = m_rights.load();
    // Locking hides the setup sheet and both panels, turns the key panel button off and disables
    // the rights groups.
    if (keyLock != 0) {
        m_parts.ui.hideSetupSheet();
        m_parts.ui.showPlaybackPanel(false);
        m_parts.ui.showKeyPanel(false);
        m_parts.ui.setButtonOn(button::KeyPanel, false);
        setRightsGroups(false);
        showStatusText("KEYLOCK ON", stop);
        return;
    }
    // Unlocking enables only what the rights allow: the PTZ group, key panel and setup need the
    // control right, and search needs the search right.
    if ((flags & rights::Control) != 0) {
        for (std::uint32_t id : detail::kPtzGroup)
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
    // The block is returned as a copy, taken under the same mutex that applyFrameStatus writes
    // with.
    std::lock_guard lock(m_statusMutex);
    return m_latestStatus;
}

DisplayDateTime ViewerSession::toDisplayTime(const vordel::DvrTime& recorderTime) const
{
    // The time is converted field by field through m_time, and only the time part of its result is
    // kept.
    const CalendarTime recorder{recorderTime.year, recorderTime.month, recorderTime.day,
                                recorderTime.hour, recorderTime.minute, recorderTime.second};
    const CalendarTime shown = m_time.toDisplayTime(recorder).time;
    return {shown.year, shown.month, shown.day, shown.hour, shown.minute, shown.second};
}

} // namespace viewer
