/*
 * Drives the setup window's connection life cycle on the window thread. CONNECT copies the typed
 * fields, checks the administrator rule, and builds a worker with its own window and link. It then
 * starts the progress thread, whose messages and the worker's notices move the window through
 * Connecting and Connected and back to Idle. Each exit raises m_idle, stops progress and destroys
 * the worker. A progress message counts only when its wParam matches m_liveRun, so notices from a
 * stopped run are ignored.
 */
#include "remotesetup/window/SetupSessionControl.h"

#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/pages/PageText.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/window/SetupTexts.h"

#include "common/Messages.h"

#include <string>

namespace vordel::remotesetup {
namespace {

// Private: the link closed under a worker; handled once the worker's own call has returned.
constexpr std::uint32_t WM_SETUP_LINK_LOST = 0x7E13;

// The worker still holds or is building a session; Idle, Closing and Failed are not live.
bool liveState(SetupSessionState state)
{
    switch (state) {
    case SetupSessionState::Connecting:
    case SetupSessionState::Connected:
    case SetupSessionState::VersionReceived:
    case SetupSessionState::LoggedIn: return true;
    case SetupSessionState::Idle:
    case SetupSessionState::Closing:
    case SetupSessionState::Failed: break;
    }
    return false;
}

// Builds the prefix, then the number of each section the menu has not loaded, each after a space.
// For example, missing sections 3 and 7 add " 3 7".
std::u16string incompleteMenuText(const MenuInformation& menu)
{
    std::u16string text(texts::kIncompleteMenu);
    for (const MenuSection& section : kMenuSections) {
        if (menu.loaded(section.number))
            continue;
        text += u' ' + pagetext::decimal(static_cast<int>(section.number));
    }
    return text;
}

} // namespace

SetupSessionControl::SetupSessionControl(SetupSessionParts parts)
    : m_window(parts.window), m_ui(parts.ui), m_skin(parts.skin), m_defaults(std::move(parts.defaults)),
      m_makeWorkerWindow(std::move(parts.makeWorkerWindow)), m_makeLink(std::move(parts.makeLink)),
      m_trace(parts.trace ? std::move(parts.trace) : SetupTraceSink(traceToStderr)),
      m_codePage(parts.codePage ? *parts.codePage : platform::CodePage::system()),
      m_progress(parts.window, parts.clock, m_idle)
{
    // The window calls back into this object from now on, so the destructor clears the handler
    // before the object goes.
    m_window.setHandler([this](const platform::Message& message) { return handleMessage(message); });
}

SetupSessionControl::~SetupSessionControl()
{
    // shutdown stops the progress thread and destroys the worker before the handler is removed.
    shutdown();
    m_window.setHandler({});
}

void SetupSessionControl::initialise()
{
    m_fields = ConnectionPanel::fill(m_fields, [this] { return readDefaults(); });
    m_fields.mode = ConnectionMode::Manual;
    m_ui.showPanelFields(m_fields);
    setPanel(kPanelIdle);
    m_ui.showMessagePanel(m_skin.caption(caption::kPressConnect));
}

bool SetupSessionControl::setAddr()
{
    m_fields.mode = ConnectionMode::Manual;
    m_fields = ConnectionPanel::fill(m_fields, [this] { return readDefaults(); });
    m_ui.showPanelFields(m_fields);
    return true;
}

std::optional<SetupDefaultRecord> SetupSessionControl::readDefaults() const
{
    return m_defaults.read();
}

bool SetupSessionControl::connectPressed()
{
    // Input is off for the whole attempt; it returns to idle only when the attempt does not start.
    setPanel(kPanelOff);
    const ConnectionFields typed = m_ui.panelFields();
    // Each text is cut to its ConnectionPanel limit; the port is taken as typed.
    m_fields.address = ConnectionPanel::cut(typed.address, ConnectionPanel::kAddressLimit);
    m_fields.port = typed.port;
    m_fields.user = ConnectionPanel::cut(typed.user, ConnectionPanel::kUserLimit);
    m_fields.password = ConnectionPanel::cut(typed.password, ConnectionPanel::kPasswordLimit);
    if (startSession()) {
        // Defaults are written only after an attempt started. A failed write is traced and does
        // not undo the attempt.
        if (!m_defaults.write(ConnectionPanel::defaultsOf(m_fields)))
            m_trace("<<< VordelRemoteSetup.inf NOT WRITTEN\r\n");
        return true;
    }
    setPanel(kPanelIdle);
    return false;
}

bool SetupSessionControl::startSession()
{
    // This refuses while a record or worker remains, or while the fields are incomplete;
    // connectPressed then restores the idle panel.
    if (m_record || m_worker || !ConnectionPanel::complete(m_fields))
        return false;
    // In any mode but Manual the address goes to the record as an empty string.
    const bool manual = m_fields.mode == ConnectionMode::Manual;
    SessionRecord record(manual ? m_codePage.fromUtf16(m_fields.address) : std::string(), m_fields.port,
                         m_codePage.fromUtf16(m_fields.user), m_codePage.fromUtf16(m_fields.password));
    // The check runs on the converted user ID. A refusal shows the box and returns to idle before
    // any worker exists.
    if (!ConnectionPanel::isAdministrator(record.user())) {
        m_ui.showMessageBox(texts::kOnlyAdmin, texts::kOnlyAdminCaption);
        disconnectAction();
        return false;
    }
    m_record = record;
    m_workerWindow = m_makeWorkerWindow();
    CWorkConfig config;
    config.vendorId = m_skin.vendorId();
    config.trace = m_trace;
    config.applyObserver = [this](std::uint32_t result) { m_applies.onApplyResult(result); };
    m_worker = std::make_unique<CWork>(*m_workerWindow, &m_window, record, m_makeLink(), std::move(config));
    // The attempt goes on only when connect returns nonzero and no run was active. start returns
    // the run number that later progress messages must carry.
    if (m_worker->connect() != 0 && m_idle.load()) {
        m_idle = false;
        m_liveRun = m_progress.start(*m_worker);
        m_state = SetupWindowState::Connecting;
        return true;
    }
    // A failed start tears down the worker just made through the common idle path.
    disconnectAction();
    return false;
}

void SetupSessionControl::disconnectPressed()
{
    disconnectAction();
}

void SetupSessionControl::disconnectAction()
{
    m_idle = true;
    stopProgress();
    closeSession(true);
    setPanel(kPanelIdle);
    m_state = SetupWindowState::Idle;
}

void SetupSessionControl::closeSession(bool restartWatch)
{
    // Without a worker the message panel always returns. With one, it returns only when
    // restartWatch is set and the worker had not ended by itself.
    m_record.reset();
    if (m_worker) {
        // A worker that ended its session by itself (a refused apply) leaves
        // the pages on screen until the next menu refills them.
        const bool endedByItself = m_worker->state() == SetupSessionState::Idle;
        destroyWorker();
        if (endedByItself || !restartWatch)
            return;
    }
    m_ui.showMessagePanel(m_skin.caption(caption::kPressConnect));
}

void SetupSessionControl::destroyWorker()
{
    // Progress stops first, since the progress thread was started on this worker.
    stopProgress();
    // The pages hear first: the date/time page's clock thread talks to the
    // worker and has to end before the worker goes.
    m_ui.sessionEnded();
    // The worker's destructor disconnects and destroys its link session.
    m_worker.reset();
    m_workerWindow.reset();
    m_menuRead = false;
    m_applies.sessionEnded();
}

void SetupSessionControl::stopProgress()
{
    // Cleared before stopping, so messages the run already posted no longer count.
    m_liveRun = 0;
    m_progress.stop();
}

void SetupSessionControl::closePressed()
{
    // Unlike disconnectAction, this leaves the panel switches and the shown content as they are
    // before asking the host to close.
    m_idle = true;
    stopProgress();
    closeSession(false);
    m_state = SetupWindowState::Idle;
    m_ui.requestHostClose();
}

void SetupSessionControl::shutdown()
{
    // Used by the destructor; it changes no widgets except through sessionEnded in destroyWorker.
    m_idle = true;
    stopProgress();
    m_record.reset();
    if (m_worker)
        destroyWorker();
    m_state = SetupWindowState::Idle;
}

CWork* SetupSessionControl::loggedInWorker()
{
    // The pages get a worker only after a complete menu was read and while it stays logged in.
    if (!m_worker || !m_menuRead || m_worker->state() != SetupSessionState::LoggedIn)
        return nullptr;
    return m_worker.get();
}

void SetupSessionControl::setPanel(PanelSwitches switches)
{
    m_panel = switches;
    m_ui.setPanelSwitches(switches);
}

// ---- messages ----------------------------------------------------------------

bool SetupSessionControl::fromLiveRun(const platform::Message& message) const
{
    // For example, once run 5 is stopped, m_liveRun is 0 or another run's number, so late messages
    // with wParam 5 fail here.
    return m_liveRun != 0 && message.wParam == m_liveRun && m_worker;
}

platform::LResult SetupSessionControl::handleMessage(const platform::Message& message)
{
    // Every message answers 0. Session-closed and link-lost notices are handled whichever run sent
    // them; progress notices only from the live run.
    switch (message.id) {
    case msg::WM_SETUP_MENU_READY:
        if (fromLiveRun(message))
            onMenuReady();
        return 0;
    case msg::WM_SETUP_SESSION_CLOSED:
        onSessionClosed();
        return 0;
    case WM_SETUP_LINK_LOST:
        onLinkLost();
        return 0;
    case WM_SETUP_PROGRESS_DISCONNECT_ONLY:
        // Ignored once the window has left Connecting.
        if (fromLiveRun(message) && m_state == SetupWindowState::Connecting)
            setPanel(kPanelDisconnectOnly);
        return 0;
    case WM_SETUP_PROGRESS_FAILED:
        if (fromLiveRun(message)) {
            // The session is dropped before the box appears, since the box call returns at once.
            disconnectAction();
            m_ui.showMessageBox(texts::kConnectionError, texts::kConnectionErrorCaption);
        }
        return 0;
    case WM_SETUP_PROGRESS_DONE:
        if (fromLiveRun(message))
            onProgressDone(message.lParam != 0);
        return 0;
    default:
        return 0;
    }
}

void SetupSessionControl::onSessionClosed()
{
    if (m_worker) {
        const SetupSessionState state = m_worker->state();
        // The worker tells a closed link from inside its own call: finish
        // with it once that call has returned.
        if (state == SetupSessionState::Closing) {
            m_window.post(WM_SETUP_LINK_LOST);
            return;
        }
        // Sent for an earlier session that is already gone.
        if (liveState(state))
            return;
        // The attempt ended by itself (a refused login) before the menu arrived:
        // say so, rather than leave it to the progress thread's next poll.
        if (m_state == SetupWindowState::Connecting) {
            disconnectAction();
            m_ui.showMessageBox(texts::kConnectionError, texts::kConnectionErrorCaption);
            return;
        }
    }
    // This is reached without a worker, or with one that is no longer live while the window was
    // not Connecting.
    disconnectAction();
}

void SetupSessionControl::onLinkLost()
{
    // A repeated post after the worker is gone, or after it left Closing, does nothing.
    if (!m_worker || m_worker->state() != SetupSessionState::Closing)
        return;
    // This picks both the box text and whether the message panel replaces the pages.
    const bool wasConnected = m_state == SetupWindowState::Connected;
    m_idle = true;
    stopProgress();
    m_record.reset();
    destroyWorker();
    setPanel(kPanelIdle);
    m_state = SetupWindowState::Idle;
    // Pages already shown stay for reading; their UPDATE is off.
    if (!wasConnected)
        m_ui.showMessagePanel(m_skin.caption(caption::kPressConnect));
    m_ui.showMessageBox(wasConnected ? texts::kConnectionLost : texts::kConnectionError,
                        texts::kConnectionErrorCaption);
}

void SetupSessionControl::onMenuReady()
{
    // The ready flag changes only on this thread, so one look is as good as a wait.
    if (!m_worker->menuReady())
        return;
    // The count of sections that arrived whole; anything short of all of kMenuSections ends the
    // session.
    const int whole = m_worker->readMenuInformation();
    const SessionRecord& record = m_worker->sessionRecord();
    m_facts = SessionFacts{record.cameraCount(), record.recorderType(), record.videoStandard()};
    if (whole != static_cast<int>(kMenuSections.size())) {
        // The text is built before disconnectAction destroys the worker whose menu information it
        // reads.
        const std::u16string text = incompleteMenuText(m_worker->menuInformation());
        disconnectAction();
        m_ui.showMessageBox(text, texts::kConnectionErrorCaption);
        return;
    }
    // Set before the pages fill; loggedInWorker returns null while it is false.
    m_menuRead = true;
    // Pages are built once for the control's life; later sessions refill the same pages.
    if (m_firstBuild) {
        m_firstBuild = false;
        m_ui.buildPages();
    }
    m_ui.fillPages();
    m_ui.showPages();
    m_state = SetupWindowState::Connected;
}

void SetupSessionControl::onProgressDone(bool menuShown)
{
    // The run is over, so its later messages are dropped; only DISCONNECT stays enabled. The
    // no-menu text replaces the panel when the menu never showed.
    m_liveRun = 0;
    setPanel(kPanelDisconnectOnly);
    if (!menuShown)
        m_ui.showMessagePanel(texts::kNoMenu);
}

} // namespace vordel::remotesetup
