#pragma once

#include "remotesetup/menu/AlarmPageData.h"
#include "remotesetup/menu/AudioPageData.h"
#include "remotesetup/menu/BuzzerPageData.h"
#include "remotesetup/menu/CameraPageData.h"
#include "remotesetup/menu/DateTimePageData.h"
#include "remotesetup/menu/EventPopupPageData.h"
#include "remotesetup/menu/HolidayPageData.h"
#include "remotesetup/menu/IntervalPageData.h"
#include "remotesetup/menu/MenuInformation.h"
#include "remotesetup/menu/PasswordPageData.h"
#include "remotesetup/menu/RecordConfigPageData.h"
#include "remotesetup/menu/SchedulePageData.h"
#include "remotesetup/session/SessionRecord.h"
#include "remotesetup/session/SetupLink.h"
#include "remotesetup/session/SetupPackets.h"
#include "remotesetup/session/SetupSessionState.h"
#include "remotesetup/session/SetupTrace.h"

#include "linkapi/LinkRecords.h"
#include "platform/Window.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace vordel::remotesetup {

// What the worker needs from its surroundings besides the windows and the link.
struct CWorkConfig {
    // The setup skin's vendor number (SMAPI_GetVendorID), sent in the login request.
    std::uint32_t vendorId = 0;
    SetupTraceSink trace = traceToStderr;
    // Pause before a reconnect; the default sleeps.
    std::function<void(std::chrono::milliseconds)> pause;
    // The PC's local time; the default reads the system clock.
    std::function<SetupTime()> localTime;
    // Told every state change, on the thread that made it (optional).
    std::function<void(SetupSessionState)> stateObserver;
    // Told the recorder's answer to every apply notice (packet 50; 0 = refused),
    // on the window thread, before a refusal ends the session (optional).
    std::function<void(std::uint32_t result)> applyObserver;
};

// The remote setup control's session worker: one per connection attempt. It
// owns the link session, drives the handshake (connect, init packet, version,
// login, menu request), keeps the menu information and offers one read and
// one write per configuration page. It runs on the thread of `window`, which
// receives the link library's notifications; state(), menuReady() and the
// clock exchange may be used from any thread.
class CWork {
public:
    static constexpr std::uint32_t kMenuTimerId = 1647;
    static constexpr std::uint32_t kMenuTimerPeriodMs = 5000;
    static constexpr std::chrono::milliseconds kReconnectPause{1000};

    // Takes over `window`'s message handler. `mainWindow` (may be null) gets
    // WM_SETUP_SESSION_CLOSED. The worker keeps its own copy of `record`.
    CWork(platform::Window& window, platform::Window* mainWindow, const SessionRecord& record,
          std::unique_ptr<SetupLink> link, CWorkConfig config = {});
    // Disconnects and destroys a link session still held; stops the menu timer.
    ~CWork();
    CWork(const CWork&) = delete;
    CWork& operator=(const CWork&) = delete;

    // Creates the link session and starts connecting; nonzero when the link
    // accepted the request (state Connecting), 0 otherwise (state Failed).
    int connect();
    // Disconnects and destroys the link session (state Idle) and posts
    // WM_SETUP_SESSION_CLOSED to the main window.
    void close();
    // Reads every menu section in order (allocating the buffers on first use);
    // returns how many arrived whole.
    int readMenuInformation();

    SetupSessionState state() const { return m_state.load(); }
    bool menuReady() const { return m_menuReady.load(); }
    // The record with the login reply's values; read it after menuReady() from other threads.
    const SessionRecord& sessionRecord() const { return m_record; }
    const MenuInformation& menuInformation() const { return m_menu; }
    // Replaces a buffered section whole, so that the next page write sends a
    // saved image (a restore); false, and nothing changed, unless the section
    // arrived whole from the recorder and `bytes` has its size.
    bool replaceSection(std::uint32_t number, std::span<const std::uint8_t> bytes);

    // Page operations: a read fills the page buffer from its section and
    // returns 1; a write puts the page buffer into its section, writes the
    // section and sends the apply notice, returning the send result (or the
    // write result when that was not 1). Both return 0 and do nothing unless
    // logged in with the section delivered whole by the recorder.
    int readCamera(CameraPageData& page) const;
    int writeCamera(const CameraPageData& page);
    int readAlarm(AlarmPageData& page) const;
    int writeAlarm(const AlarmPageData& page);
    int readEventPopup(EventPopupPageData& page) const;
    int writeEventPopup(const EventPopupPageData& page);
    int readBuzzer(BuzzerPageData& page) const;
    int writeBuzzer(const BuzzerPageData& page);
    int readDateTime(DateTimePageData& page) const;
    int writeDateTime(const DateTimePageData& page);
    int readInterval(IntervalPageData& page) const;
    int writeInterval(const IntervalPageData& page);
    int readPassword(PasswordPageData& page) const;
    int writePassword(const PasswordPageData& page);
    // Sections 18 and 3; the apply codes 18 and 3 go only when section 3 was accepted.
    int readRecordConfig(RecordConfigPageData& page) const;
    int writeRecordConfig(const RecordConfigPageData& page);
    int readSchedule(SchedulePageData& page) const;
    int writeSchedule(const SchedulePageData& page);
    int readHoliday(HolidayPageData& page) const;
    int writeHoliday(const HolidayPageData& page);
    int readAudio(AudioPageData& page) const;
    int writeAudio(const AudioPageData& page);

    // Clock exchange (any thread): marks the stored reply invalid and sends
    // packet 10; a year of 1900 or less sends the PC's local time. Needs LoggedIn.
    int requestClock(TimeRequestMode mode, SetupTime time);
    // The last clock reply, or a time with year 1900 when none is valid.
    SetupTime recorderTime() const;
    // The last clock request sent (its 28 bytes), empty before the first.
    std::vector<std::uint8_t> lastTimeRequest() const;

private:
    // Posted to the worker's own window on a reconnect: what the old link had
    // queued before it is stale, what follows it belongs to the new session.
    static constexpr std::uint32_t kReconnectMarker = 0x8000 + 1154;

    platform::LResult handleMessage(const platform::Message& message);
    void onConnectResult(bool connected);
    void onLinkClosed();
    void onReconnect();
    void onPacket(const platform::Message& message);
    void dispatchPacket(std::uint16_t type, std::span<const std::uint8_t> payload, bool payloadPresent);
    void onVersion(bool payloadPresent, std::span<const std::uint8_t> payload);
    void onLoginReply(bool payloadPresent, std::span<const std::uint8_t> payload);
    void onApplyResult(std::span<const std::uint8_t> payload);
    void onTimeReply(std::span<const std::uint8_t> payload);

    void setState(SetupSessionState state);
    void trace(std::string_view text) const;
    bool canUsePage(std::uint32_t section) const;
    int readPage(const PageLayout& layout, std::span<std::uint8_t> page) const;
    int writePage(const PageLayout& layout, std::span<const std::uint8_t> page, std::uint32_t applyCode);
    int writeSection(std::uint32_t section);
    int sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload);
    int sendApply(std::uint32_t code);
    bool hasSession() const;
    void dropSession();

    platform::Window& m_window;
    platform::Window* m_mainWindow;
    SessionRecord m_record;
    CWorkConfig m_config;
    _tagConnectSocketInfo m_connectInfo{};
    bool m_connectInfoSet = false;
    std::uint32_t m_pendingMarkers = 0;  // window thread only: link notifications before them are dropped
    MenuInformation m_menu;

    std::atomic<SetupSessionState> m_state{SetupSessionState::Idle};
    std::atomic<bool> m_menuReady{false};

    mutable std::mutex m_linkMutex;
    std::unique_ptr<SetupLink> m_link;   // guarded by m_linkMutex
    bool m_haveSession = false;          // guarded by m_linkMutex

    mutable std::mutex m_clockMutex;
    std::vector<std::uint8_t> m_timeRequest;  // guarded by m_clockMutex
    SetupTime m_timeReply;                    // guarded by m_clockMutex
    bool m_timeReplyValid = false;            // guarded by m_clockMutex
};

} // namespace vordel::remotesetup
