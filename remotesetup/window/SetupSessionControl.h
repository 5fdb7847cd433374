#pragma once

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/pages/PageSession.h"
#include "remotesetup/pages/SetupSkin.h"
#include "remotesetup/session/SessionRecord.h"
#include "remotesetup/session/SetupLink.h"
#include "remotesetup/session/SetupTrace.h"
#include "remotesetup/window/ConnectProgress.h"
#include "remotesetup/window/ConnectionPanel.h"
#include "remotesetup/window/SetupDefaultsFile.h"
#include "remotesetup/window/SetupWindowUi.h"

#include "platform/CodePage.h"
#include "platform/Window.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vordel::remotesetup {

class CWork;

// The three visible states of the setup window.
enum class SetupWindowState {
    Idle,        // panel input on; the message panel (or the last session's pages) shown
    Connecting,  // panel off, DISCONNECT on after about 3 s
    Connected,   // the tree and the pages shown, only DISCONNECT on
};

// What the session control needs. Everything is used on the setup window's
// thread except `clock`, which the connect-progress thread sleeps on.
struct SetupSessionParts {
    platform::Window& window;  // the setup window's message window; its handler is taken over
    SetupWindowUi& ui;
    const SetupSkin& skin;
    PollClock& clock;
    SetupDefaultsFile defaults;
    // A new invisible window for each worker (it receives the link's notices).
    std::function<std::unique_ptr<platform::Window>()> makeWorkerWindow;
    // A new link for each worker.
    std::function<std::unique_ptr<SetupLink>()> makeLink;
    SetupTraceSink trace;                          // empty: standard error
    const platform::CodePage* codePage = nullptr;  // empty: the system code page
};

// The setup window's decisions, without widgets: the connection panel's
// values, CONNECT with the administrator rule and the defaults file, the
// worker and the connect-progress thread, the menu information arriving, the
// pages' session, DISCONNECT, CLOSE and the end of a session, whoever ends it.
//
// Every way out of a session leads back to a state where CONNECT works: a
// refused or failed attempt, a link that closes, a recorder that never
// reports its menu information ready (disconnect-only, DISCONNECT) and a menu
// that arrives incomplete (a box naming the sections, then idle).
class SetupSessionControl final : public PageSession {
public:
    explicit SetupSessionControl(SetupSessionParts parts);
    // shutdown().
    ~SetupSessionControl() override;
    SetupSessionControl(const SetupSessionControl&) = delete;
    SetupSessionControl& operator=(const SetupSessionControl&) = delete;

    // Window initialisation: fills the connection panel, enables it for
    // input and shows the message panel.
    void initialise();
    // The window's connection fields; the control's properties write them.
    ConnectionFields& fields() { return m_fields; }
    // SetAddr: MANUAL, then the panel is filled again. Always true.
    bool setAddr();
    // CONNECT; true when an attempt started.
    bool connectPressed();
    void disconnectPressed();
    // CLOSE: ends the session and asks the host to close the tool.
    void closePressed();
    // Window destruction: stops the progress thread and drops the session.
    void shutdown();

    SetupWindowState state() const { return m_state; }
    PanelSwitches panel() const { return m_panel; }
    const CWork* worker() const { return m_worker.get(); }
    bool progressRunning() const { return m_progress.running(); }

    // PageSession
    CWork* loggedInWorker() override;
    SessionFacts facts() const override { return m_facts; }
    ApplyTracker& applyTracker() override { return m_applies; }

private:
    platform::LResult handleMessage(const platform::Message& message);
    bool startSession();
    void disconnectAction();
    void closeSession(bool restartWatch);
    void destroyWorker();
    void stopProgress();
    void onSessionClosed();
    void onLinkLost();
    void onMenuReady();
    void onProgressDone(bool menuShown);
    bool fromLiveRun(const platform::Message& message) const;
    void setPanel(PanelSwitches switches);
    std::optional<SetupDefaultRecord> readDefaults() const;

    platform::Window& m_window;
    SetupWindowUi& m_ui;
    const SetupSkin& m_skin;
    SetupDefaultsFile m_defaults;
    std::function<std::unique_ptr<platform::Window>()> m_makeWorkerWindow;
    std::function<std::unique_ptr<SetupLink>()> m_makeLink;
    SetupTraceSink m_trace;
    const platform::CodePage& m_codePage;

    ConnectionFields m_fields;
    std::optional<SessionRecord> m_record;
    std::unique_ptr<platform::Window> m_workerWindow;
    std::unique_ptr<CWork> m_worker;
    bool m_menuRead = false;
    bool m_firstBuild = true;
    SessionFacts m_facts;
    ApplyTracker m_applies;
    SetupWindowState m_state = SetupWindowState::Idle;
    PanelSwitches m_panel = kPanelIdle;

    // 1 while no progress run goes; written by both sides.
    std::atomic<bool> m_idle{true};
    ConnectProgress m_progress;
    std::uint32_t m_liveRun = 0;  // the run whose messages count; 0: none
};

} // namespace vordel::remotesetup
