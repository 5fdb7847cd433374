/*
 * Runs one remote setup session over a SetupLink. connect creates and connects the link, and the
 * link's notifications return as window messages to handleMessage, which advances the state:
 * Connecting, then Connected on the connect result, VersionReceived on a version packet (a login
 * request is sent), then LoggedIn on an accepted login reply (the menu information is requested).
 * readMenuInformation copies each menu section into m_menu, and the page read and write methods
 * convert between those sections and page buffers, with an apply notice after each write.
 * m_linkMutex guards the link and m_haveSession; m_clockMutex guards the time request and reply.
 */
#include "remotesetup/session/CWork.h"

#include "common/Messages.h"
#include "remotesetup/menu/MenuLayout.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <string.h>
#include <thread>

namespace vordel::remotesetup {
namespace {

constexpr const char* kTraceVersionNull = ">>> _lpResVersion NULL \r\n";
constexpr const char* kTraceLoginNull = ">>> _lpResLogInInfo NULL \r\n";
constexpr const char* kTraceMsgInfoNull = ">>> _lpSocketMsgInfo NULL \r\n";
constexpr const char* kTraceMenuRequestFailed = "<<< REQUEST_TYPE_READ_MENU_INFO FALSE";
constexpr const char* kTraceApplyFailed = "RESULT FAILED ";

// Default for config.localTime: tm_year + 1900 and tm_mon + 1 turn tm's counts into a calendar
// year and a month from 1.
SetupTime systemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SetupTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec};
}

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace

CWork::CWork(platform::Window& window, platform::Window* mainWindow, const SessionRecord& record,
             std::unique_ptr<SetupLink> link, CWorkConfig config)
    : m_window(window), m_mainWindow(mainWindow), m_record(record), m_config(std::move(config)),
      m_link(std::move(link))
{
    // Hooks left empty get these defaults, so the rest of the class calls trace, pause and
    // localTime without checking them.
    if (!m_config.trace)
        m_config.trace = traceToStderr;
    if (!m_config.pause)
        m_config.pause = sleepFor;
    if (!m_config.localTime)
        m_config.localTime = systemLocalTime;
    // From here on, every message to the setup window goes through handleMessage; the destructor
    // removes the handler before it drops the session.
    m_window.setHandler([this](const platform::Message& message) { return handleMessage(message); });
}

CWork::~CWork()
{
    // The menu timer and the handler are removed before the link is torn down, so handleMessage is
    // not entered during teardown.
    m_window.killTimer(kMenuTimerId);
    m_window.setHandler({});
    dropSession();
}

// ---- session ---------------------------------------------------------------

void CWork::setState(SetupSessionState state)
{
    // The atomic serves state(); the record and the optional observer see each change, including
    // the passing Idle that connect sets.
    m_state.store(state);
    m_record.setState(state);
    if (m_config.stateObserver)
        m_config.stateObserver(state);
}

void CWork::trace(std::string_view text) const
{
    m_config.trace(text);
}

bool CWork::hasSession() const
{
    std::lock_guard lock(m_linkMutex);
    return m_haveSession;
}

void CWork::dropSession()
{
    // Does nothing without a session or link; otherwise it disconnects and destroys the link under
    // the lock, after which sendPacket and writeSection return 0.
    std::lock_guard lock(m_linkMutex);
    if (!m_haveSession || !m_link)
        return;
    m_link->disconnect();
    m_link->destroy();
    m_haveSession = false;
}

int CWork::connect()
{
    // Kept for onReconnect, which connects again to the same address and port.
    m_connectInfo = linkapi::makeConnectInfo(m_record.address(), static_cast<std::uint32_t>(m_record.port()),
                                             linkapi::kSetupReceiveSize);
    m_connectInfoSet = true;
    int result = 0;
    {
        std::lock_guard lock(m_linkMutex);
        // A link that already holds a session is reused; create runs only when there is none.
        if (m_link && !m_haveSession)
            m_haveSession = m_link->create(m_window);
        if (m_haveSession)
            result = m_link->connect(m_connectInfo);
    }
    // Each connect reports Idle first, then Connecting when the link's connect returned non-zero,
    // or Failed for 0 or when no session could be created.
    setState(SetupSessionState::Idle);
    setState(result != 0 ? SetupSessionState::Connecting : SetupSessionState::Failed);
    return result;
}

void CWork::close()
{
    if (hasSession()) {
        dropSession();
        setState(SetupSessionState::Idle);
    }
    // The main window is told whether or not a session was open.
    if (m_mainWindow)
        m_mainWindow->post(msg::WM_SETUP_SESSION_CLOSED);
}

void CWork::onReconnect()
{
    // No connect has run yet, so there is nothing to reconnect to.
    if (!m_connectInfoSet)
        return;
    dropSession();
    // The new session has not reported its menu information yet.
    m_menuReady.store(false);
    m_config.pause(kReconnectPause);
    // Everything the old link posted is queued before this marker; the new
    // session can post only after it.
    if (m_window.post(kReconnectMarker))
        ++m_pendingMarkers;
    int result = 0;
    {
        std::lock_guard lock(m_linkMutex);
        // dropSession cleared m_haveSession, so a new link session is created; without a link,
        // m_haveSession stays false and the state ends as Failed.
        if (m_link)
            m_haveSession = m_link->create(m_window);
        if (m_haveSession)
            result = m_link->connect(m_connectInfo);
    }
    setState(SetupSessionState::Idle);
    setState(result != 0 ? SetupSessionState::Connecting : SetupSessionState::Failed);
}

// ---- notifications ---------------------------------------------------------

platform::LResult CWork::handleMessage(const platform::Message& message)
{
    const std::uint32_t id = message.id;
    if (id == msg::WM_TIMER) {
        // Only the menu timer is started again with the same period; other timer ids are ignored.
        if (message.wParam == kMenuTimerId)
            m_window.startTimer(kMenuTimerId, kMenuTimerPeriodMs);  // re-arm; nothing else
        return 0;
    }
    if (id == msg::WM_SETUP_RECONNECT) {
        onReconnect();
        return 0;
    }
    // Each marker taken from the queue undoes one count: after two reconnects in a row, link
    // messages are dropped until both markers have been read.
    if (id == kReconnectMarker) {
        if (m_pendingMarkers > 0)
            --m_pendingMarkers;
        return 0;
    }
    // Anything else comes from the link session; notifications still queued
    // for a session already closed or replaced are stale.
    if (!hasSession() || m_pendingMarkers > 0)
        return 0;
    // Packets, connect results, closings, menu invalidations and menu timer requests are told
    // apart by id; other ids are ignored.
    if (msg::isLinkPacket(id))
        onPacket(message);
    else if (id == msg::LINK_CONNECT_RESULT)
        onConnectResult(message.wParam != 0);
    else if (id == msg::LINK_CLOSED)
        onLinkClosed();
    else if (msg::isMenuInvalidation(id))
        m_menuReady.store(false);
    else if (id == msg::LINK_MENU_TIMER)
        m_window.startTimer(kMenuTimerId, kMenuTimerPeriodMs);
    return 0;
}

void CWork::onConnectResult(bool connected)
{
    // A connect result outside Connecting, for example one that arrives after close, changes
    // nothing.
    if (state() != SetupSessionState::Connecting)
        return;
    if (!connected) {
        // The main window's progress thread settles this one.
        setState(SetupSessionState::Failed);
        return;
    }
    setState(SetupSessionState::Connected);
    int sent = 0;
    {
        std::lock_guard lock(m_linkMutex);
        // The init packet starts the handshake; a 0 from it fails the state and closes the
        // session.
        sent = m_link->sendInitPacket();
    }
    if (sent == 0) {
        setState(SetupSessionState::Failed);
        close();
    }
}

void CWork::onLinkClosed()
{
    // The state becomes Closing; the session itself is not dropped here.
    setState(SetupSessionState::Closing);
    if (m_mainWindow)
        m_mainWindow->send(msg::WM_SETUP_SESSION_CLOSED);
}

void CWork::onPacket(const platform::Message& message)
{
    // wParam carries the packet header and lParam its payload of info->length bytes. A null
    // payload is passed as an empty span with payloadPresent false, so handlers can tell a missing
    // payload from an empty one.
    const auto* info = reinterpret_cast<const SocketMsgInfo*>(message.wParam);
    if (!info) {
        trace(kTraceMsgInfoNull);
        setState(SetupSessionState::Failed);
    } else {
        const auto* data = reinterpret_cast<const std::uint8_t*>(message.lParam);
        const bool present = data != nullptr;
        const std::span<const std::uint8_t> payload =
            present ? std::span<const std::uint8_t>(data, info->length) : std::span<const std::uint8_t>();
        dispatchPacket(info->type, payload, present);
    }
    // Any handler that set Failed, including the null-header case above, ends the session once the
    // packet has been handled.
    if (state() == SetupSessionState::Failed)
        close();
}

void CWork::dispatchPacket(std::uint16_t type, std::span<const std::uint8_t> payload, bool payloadPresent)
{
    switch (type) {
    case PACKET_VERSION:
        onVersion(payloadPresent, payload);
        break;
    case PACKET_LOGIN:
        onLoginReply(payloadPresent, payload);
        break;
    case REQUEST_TYPE_READ_MENU_INFO:
        // Comparing the optional with 1u is false for a missing value, so only a first word of 1
        // marks the menu ready.
        if (parseU32(payload) == 1u)
            m_menuReady.store(true);
        break;
    case PACKET_TIME:
        onTimeReply(payload);
        break;
    case PACKET_APPLY:
        onApplyResult(payload);
        break;
    default:
        break;
    }
}

void CWork::onVersion(bool payloadPresent, std::span<const std::uint8_t> payload)
{
    if (state() != SetupSessionState::Connected)
        return;  // a version packet outside the handshake changes nothing
    // Only the presence of a value from parseU32 is checked; the version number itself is not
    // examined.
    if (!payloadPresent || !parseU32(payload)) {
        trace(kTraceVersionNull);
        setState(SetupSessionState::Failed);
        return;
    }
    setState(SetupSessionState::VersionReceived);
    std::vector<std::uint8_t> request = buildLoginRequest(m_record.user(), m_record.password(), m_config.vendorId);
    const int sent = sendPacket(PACKET_LOGIN, request);
    // The request holds the password, so its bytes are zeroed right after the send, whether or not
    // the send succeeded.
    explicit_bzero(request.data(), request.size());
    if (sent == 0)
        setState(SetupSessionState::Failed);
}

void CWork::onLoginReply(bool payloadPresent, std::span<const std::uint8_t> payload)
{
    if (state() != SetupSessionState::VersionReceived)
        return;  // only the answer to our own login request counts
    // The first word is the login result. A result other than kLoginAccepted fails without a
    // trace; a missing word or an unreadable full reply is traced as a null login.
    const std::optional<std::uint32_t> result = payloadPresent ? parseU32(payload) : std::nullopt;
    if (!result) {
        trace(kTraceLoginNull);
        setState(SetupSessionState::Failed);
        return;
    }
    if (*result != kLoginAccepted) {
        setState(SetupSessionState::Failed);
        return;
    }
    const std::optional<LoginReply> reply = parseLoginReply(payload);
    if (!reply) {
        trace(kTraceLoginNull);
        setState(SetupSessionState::Failed);
        return;
    }
    m_record.setChannelCount(reply->channelCount);
    m_record.setVideoStandard(reply->videoStandard);
    m_record.setRecorderType(reply->recorderType);
    // The record decides from the count just stored whether pages are limited; the trace reports
    // the count.
    if (m_record.channelCountLimited())
        trace(">>> CHANNEL COUNT " + std::to_string(reply->channelCount) + " ABOVE 16, PAGES LIMITED TO 16\r\n");
    setState(SetupSessionState::LoggedIn);
    // An empty request asks for the menu information; an answer whose first word is 1 later sets
    // m_menuReady.
    if (sendPacket(REQUEST_TYPE_READ_MENU_INFO, {}) == 0) {
        trace(kTraceMenuRequestFailed);
        setState(SetupSessionState::Failed);
    }
}

void CWork::onApplyResult(std::span<const std::uint8_t> payload)
{
    const std::optional<std::uint32_t> result = parseU32(payload);
    // The observer sees every readable result, zero included, before a zero fails the session; an
    // unreadable payload changes nothing.
    if (result && m_config.applyObserver)
        m_config.applyObserver(*result);
    if (result && *result == 0) {
        trace(kTraceApplyFailed);
        setState(SetupSessionState::Failed);
    }
}

void CWork::onTimeReply(std::span<const std::uint8_t> payload)
{
    const std::optional<SetupTime> time = parseTimeReply(payload);
    // An unreadable reply leaves the previous reply and its valid flag as they were.
    if (!time)
        return;
    std::lock_guard lock(m_clockMutex);
    m_timeReply = *time;
    m_timeReplyValid = true;
}

// ---- link calls ------------------------------------------------------------

int CWork::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    std::lock_guard lock(m_linkMutex);
    // Returns 0 without a session, the same value a failed send gives callers.
    if (!m_haveSession)
        return 0;
    return m_link->sendPacket(type, payload);
}

int CWork::sendApply(std::uint32_t code)
{
    const std::vector<std::uint8_t> notice = buildApplyNotice(code);
    return sendPacket(PACKET_APPLY, notice);
}

int CWork::writeSection(std::uint32_t section)
{
    std::lock_guard lock(m_linkMutex);
    if (!m_haveSession)
        return 0;
    // Sends the held section as it now stands in m_menu, so the page must already have been stored
    // into it.
    return m_link->writeMenuInfo(section, m_menu.section(section));
}

int CWork::readMenuInformation()
{
    m_menu.allocate();
    // Counts the sections that arrived whole. With three sections where the second comes back
    // short, the result is 2, and that section keeps its earlier bytes and loaded flag.
    int whole = 0;
    std::lock_guard lock(m_linkMutex);
    if (!m_haveSession)
        return 0;
    std::vector<std::uint8_t> copy;
    for (const MenuSection& info : kMenuSections) {
        std::span<std::uint8_t> section = m_menu.section(info.number);
        // A fresh zeroed buffer of the section's size for each read, so no bytes of an earlier
        // section mix in.
        copy.assign(section.size(), 0);
        std::uint32_t length = 0;
        const int result = m_link->readMenuInfo(info.number, copy, length);
        // Whole means the link call succeeded and reported exactly the section's declared size:
        // 100 of 100 bytes counts, 99 does not.
        const bool complete = result != 0 && length == info.size;
        // Only a whole copy replaces what is held: a short one read over an
        // earlier whole copy would leave a section of two versions to write back.
        // A section that once arrived whole stays usable; its bytes are the recorder's.
        if (complete) {
            std::copy(copy.begin(), copy.end(), section.begin());
            m_menu.setLoaded(info.number, true);
        } else {
            trace("<<< READ MENU INFO " + std::to_string(info.number) + " INCOMPLETE\r\n");
        }
        whole += complete ? 1 : 0;
    }
    return whole;
}

bool CWork::replaceSection(std::uint32_t number, std::span<const std::uint8_t> bytes)
{
    // Only a section that is allocated and was once loaded whole is overwritten, and only by bytes
    // of its exact size; otherwise false and nothing changes.
    if (!m_menu.allocated() || !m_menu.loaded(number))
        return false;
    std::span<std::uint8_t> section = m_menu.section(number);
    if (section.size() != bytes.size())
        return false;
    std::copy(bytes.begin(), bytes.end(), section.begin());
    return true;
}

// ---- pages -----------------------------------------------------------------

bool CWork::canUsePage(std::uint32_t section) const
{
    // A page is usable only while logged in and after its section has once arrived whole.
    return state() == SetupSessionState::LoggedIn && m_menu.allocated() && m_menu.loaded(section);
}

int CWork::readPage(const PageLayout& layout, std::span<std::uint8_t> page) const
{
    if (!canUsePage(layout.section))
        return 0;
    // loadPage converts the section into the page buffer for the record's camera count; the result
    // is 1 or 0, as the page logic expects.
    return loadPage(layout, m_menu.section(layout.section), m_record.cameraCount(), page) ? 1 : 0;
}

int CWork::writePage(const PageLayout& layout, std::span<const std::uint8_t> page, std::uint32_t applyCode)
{
    if (!canUsePage(layout.section))
        return 0;
    // The page is stored into the held section first; writeSection then sends that section.
    if (!storePage(layout, page, m_record.cameraCount(), m_menu.section(layout.section)))
        return 0;
    const int written = writeSection(layout.section);
    // A written result other than 1 is returned as it is, and no apply notice is sent; after a 1,
    // the send result of the apply notice becomes the return value.
    if (written != 1)
        return written;
    return sendApply(applyCode);
}

// Each page pairs its layout with the read and its apply code with the write.
int CWork::readCamera(CameraPageData& page) const { return readPage(CameraPageData::layout(), page.bytes()); }
int CWork::writeCamera(const CameraPageData& page)
{
    return writePage(CameraPageData::layout(), page.bytes(), CameraPageData::kApplyCode);
}
int CWork::readAlarm(AlarmPageData& page) const { return readPage(AlarmPageData::layout(), page.bytes()); }
int CWork::writeAlarm(const AlarmPageData& page)
{
    return writePage(AlarmPageData::layout(), page.bytes(), AlarmPageData::kApplyCode);
}
int CWork::readEventPopup(EventPopupPageData& page) const
{
    return readPage(EventPopupPageData::layout(), page.bytes());
}
int CWork::writeEventPopup(const EventPopupPageData& page)
{
    return writePage(EventPopupPageData::layout(), page.bytes(), EventPopupPageData::kApplyCode);
}
int CWork::readBuzzer(BuzzerPageData& page) const { return readPage(BuzzerPageData::layout(), page.bytes()); }
int CWork::writeBuzzer(const BuzzerPageData& page)
{
    return writePage(BuzzerPageData::layout(), page.bytes(), BuzzerPageData::kApplyCode);
}
int CWork::readDateTime(DateTimePageData& page) const { return readPage(DateTimePageData::layout(), page.bytes()); }
int CWork::writeDateTime(const DateTimePageData& page)
{
    return writePage(DateTimePageData::layout(), page.bytes(), DateTimePageData::kApplyCode);
}
int CWork::readInterval(IntervalPageData& page) const { return readPage(IntervalPageData::layout(), page.bytes()); }
int CWork::writeInterval(const IntervalPageData& page)
{
    return writePage(IntervalPageData::layout(), page.bytes(), IntervalPageData::kApplyCode);
}
int CWork::readPassword(PasswordPageData& page) const { return readPage(PasswordPageData::layout(), page.bytes()); }
int CWork::writePassword(const PasswordPageData& page)
{
    return writePage(PasswordPageData::layout(), page.bytes(), PasswordPageData::kApplyCode);
}
int CWork::readSchedule(SchedulePageData& page) const { return readPage(SchedulePageData::layout(), page.bytes()); }
int CWork::writeSchedule(const SchedulePageData& page)
{
    return writePage(SchedulePageData::layout(), page.bytes(), SchedulePageData::kApplyCode);
}
int CWork::readHoliday(HolidayPageData& page) const { return readPage(HolidayPageData::layout(), page.bytes()); }
int CWork::writeHoliday(const HolidayPageData& page)
{
    return writePage(HolidayPageData::layout(), page.bytes(), HolidayPageData::kApplyCode);
}
int CWork::readAudio(AudioPageData& page) const { return readPage(AudioPageData::layout(), page.bytes()); }
int CWork::writeAudio(const AudioPageData& page)
{
    return writePage(AudioPageData::layout(), page.bytes(), AudioPageData::kApplyCode);
}

int CWork::readRecordConfig(RecordConfigPageData& page) const
{
    // This page needs two sections: the overwrite value is the first 32-bit word of its own
    // section.
    if (!canUsePage(SECTION_RECORD_OVERWRITE) || readPage(RecordConfigPageData::layout(), page.bytes()) == 0)
        return 0;
    page.setOverwrite(getU32(m_menu.section(SECTION_RECORD_OVERWRITE).data()));
    return 1;
}

int CWork::writeRecordConfig(const RecordConfigPageData& page)
{
    // Both sections must be usable before either one is changed.
    if (!canUsePage(SECTION_RECORD_OVERWRITE) || !canUsePage(SECTION_RECORD_CONFIG))
        return 0;
    putU32(m_menu.section(SECTION_RECORD_OVERWRITE).data(), page.overwrite());
    writeSection(SECTION_RECORD_OVERWRITE);  // its result does not decide the apply
    const PageLayout& layout = RecordConfigPageData::layout();
    if (!storePage(layout, page.bytes(), m_record.cameraCount(), m_menu.section(layout.section)))
        return 0;
    const int written = writeSection(SECTION_RECORD_CONFIG);
    if (written != 1)
        return written;
    // One write is followed by two apply notices, the overwrite one first. The result is the
    // config send's result only when both were sent, otherwise 0.
    const int overwriteSent = sendApply(RecordConfigPageData::kOverwriteApplyCode);
    const int configSent = sendApply(RecordConfigPageData::kApplyCode);
    return overwriteSent != 0 && configSent != 0 ? configSent : 0;
}

// ---- clock -----------------------------------------------------------------

int CWork::requestClock(TimeRequestMode mode, SetupTime time)
{
    // A time that is not known is replaced by the local clock, so an empty SetupTime sends the
    // current local time.
    if (!time.known())
        time = m_config.localTime();
    std::vector<std::uint8_t> request = buildTimeRequest(mode, time);
    {
        std::lock_guard lock(m_clockMutex);
        // The old reply is invalidated and the request kept even when nothing is sent:
        // lastTimeRequest shows what was built, and recorderTime returns an empty time until a new
        // reply arrives.
        m_timeReplyValid = false;
        m_timeRequest = request;
    }
    // Only a logged-in session sends the request; otherwise the result is 0.
    if (state() != SetupSessionState::LoggedIn)
        return 0;
    return sendPacket(PACKET_TIME, request);
}

SetupTime CWork::recorderTime() const
{
    std::lock_guard lock(m_clockMutex);
    // An empty SetupTime until a reply arrives after the latest request.
    return m_timeReplyValid ? m_timeReply : SetupTime{};
}

std::vector<std::uint8_t> CWork::lastTimeRequest() const
{
    std::lock_guard lock(m_clockMutex);
    // Returns a copy taken under the lock.
    return m_timeRequest;
}

} // namespace vordel::remotesetup
