// The setup window's session control against a scripted link, with the
// connect-progress thread on a poll clock the test drives.
#include "../FakeSetupLink.h"
#include "../ManualPollClock.h"
#include "../RecorderMessages.h"
#include "RecordingUi.h"

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/window/SetupDefaultsFile.h"
#include "remotesetup/window/SetupSessionControl.h"
#include "remotesetup/window/SetupTexts.h"

#include "../../platform/TempFolder.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::FakeSetupLink;
using vordel::remotesetup::test::ManualPollClock;
namespace msg = vordel::msg;
namespace rt = vordel::remotesetup::test;
using State = SetupSessionState;

namespace {

using vordel::remotesetup::test::kPressConnect;
using vordel::remotesetup::test::PressConnectSkin;
using vordel::remotesetup::test::RecordingUi;

// Wall-clock limit for `pumpUntil`; the poll clock itself only moves when the test advances it.
constexpr auto kPatience = std::chrono::seconds(10);

class SetupSessionControlTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Every menu section is scripted at its full size, filled with 0x11, so a plain session
        // reads every section without fault.
        for (const MenuSection& section : kMenuSections)
            script->sections[section.number] = std::vector<std::uint8_t>(section.size, 0x11);
        // The control gets the main window, the recording UI, the skin, the manual clock and a
        // defaults file in the temporary folder; each new worker window is remembered, and each
        // new link counts in `linksMade` and shares `script`, so tests can see and steer every
        // link.
        SetupSessionParts parts{mainWindow, ui, skin, clock, SetupDefaultsFile(defaultsPath()),
                                [this] {
                                    auto window = std::make_unique<platform::TestWindow>();
                                    workerWindows.push_back(window.get());
                                    return window;
                                },
                                [this] {
                                    ++linksMade;
                                    return std::make_unique<FakeSetupLink>(script);
                                },
                                [](std::string_view) {}, nullptr};
        control = std::make_unique<SetupSessionControl>(std::move(parts));
        // Initialising happens before the edits are set, so the idle state and first-run defaults
        // come from a folder with no defaults file.
        control->initialise();
        // What the user is taken to have typed; tests change single fields from here.
        ui.edits = ConnectionFields{u"dvr.example", 50000, u"admin", u"97531", ConnectionMode::Manual};
    }

    // Destroys the control, and with it any worker and progress thread, while the windows, UI and
    // clock it uses still exist.
    void TearDown() override { control.reset(); }

    std::filesystem::path defaultsPath() const { return folder / "VordelRemoteSetup.inf"; }

    // The window the current worker's link posts to.
    platform::TestWindow* linkWindow() const { return static_cast<platform::TestWindow*>(script->window); }

    // Main window, then the link's window, then main again, so notices the worker posts back to
    // main while handling link traffic are handled in the same step.
    void pumpOnce()
    {
        mainWindow.pump();
        if (platform::TestWindow* window = linkWindow())
            window->pump();
        mainWindow.pump();
    }

    // Pumps the windows (the progress thread may be waiting for one) until `done`.
    bool pumpUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        // Sleeps 1 ms between rounds so the progress thread can run; after the deadline `done` is
        // asked once more.
        while (std::chrono::steady_clock::now() < until) {
            pumpOnce();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Pumps until the progress thread waits on the clock with no pause left.
    bool settle()
    {
        return pumpUntil([&] { return clock.parked() || !control->progressRunning(); });
    }

    // Posts the accepting exchange into the link's window; `menuReady` false lets the login finish
    // without the menu ever being reported.
    void recorderAccepts(std::uint8_t channels = 16, bool menuReady = true)
    {
        ASSERT_NE(linkWindow(), nullptr);
        rt::postAcceptingRecorder(*linkWindow(), channels, menuReady);
        pumpOnce();
        ASSERT_EQ(control->worker()->state(), State::LoggedIn);
    }

    // CONNECT, the recorder accepts, the menu is shown.
    void connectAndShowMenu()
    {
        ASSERT_TRUE(control->connectPressed());
        recorderAccepts();
        // One tick lets the progress thread see the menu ready; the extra pump afterwards handles
        // what it posted on finishing.
        clock.advance(1);
        ASSERT_TRUE(pumpUntil([&] { return control->state() == SetupWindowState::Connected && !control->progressRunning(); }));
        pumpOnce();
    }

    platform::test::TempFolder folder;
    platform::TestWindow mainWindow;
    RecordingUi ui;
    PressConnectSkin skin;
    ManualPollClock clock;
    std::shared_ptr<FakeSetupLink::Script> script = std::make_shared<FakeSetupLink::Script>();
    std::vector<platform::TestWindow*> workerWindows;
    int linksMade = 0;
    std::unique_ptr<SetupSessionControl> control;
};

// ---- CONNECT ---------------------------------------------------------------

TEST_F(SetupSessionControlTest, StartsIdleWithTheDefaultsOfAFirstRun)
{
    EXPECT_EQ(control->state(), SetupWindowState::Idle);
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_TRUE(ui.messagePanelShown);
    EXPECT_EQ(ui.messagePanel, kPressConnect);
    EXPECT_EQ(control->fields().port, 50000);
    EXPECT_EQ(control->fields().user, u"admin");
}

struct RefusedCase {
    const char* name;
    ConnectionFields typed;
    bool adminBox;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupConnectRefused : public SetupSessionControlTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SetupConnectRefused, NoLinkNoDefaultsAndThePanelBack)
{
    // Replaces everything typed with the row's fields before CONNECT.
    ui.edits = GetParam().typed;
    EXPECT_FALSE(control->connectPressed());
    // A refused CONNECT makes no link, writes no defaults and leaves the panel idle.
    EXPECT_EQ(linksMade, 0);
    EXPECT_EQ(control->worker(), nullptr);
    EXPECT_EQ(control->state(), SetupWindowState::Idle);
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_FALSE(std::filesystem::exists(defaultsPath()));
    if (GetParam().adminBox) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, u"Only Admin has authority to access");
        EXPECT_EQ(ui.boxes[0].caption, u"Connetion Error");
    } else {
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Only a user other than exact "admin"/"ADMIN" gets the administrator box; port 0, port 65531, an
// empty address or an empty user are refused without one.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupConnectRefused,
    ::testing::Values(RefusedCase{"mixed-case Admin", {u"dvr", 50000, u"Admin", u"1", ConnectionMode::Manual}, true},
                      RefusedCase{"other user", {u"dvr", 50000, u"user", u"1111", ConnectionMode::Manual}, true},
                      RefusedCase{"port 0", {u"dvr", 0, u"admin", u"1", ConnectionMode::Manual}, false},
                      RefusedCase{"port 65531", {u"dvr", 65531, u"admin", u"1", ConnectionMode::Manual}, false},
                      RefusedCase{"no address", {u"", 50000, u"admin", u"1", ConnectionMode::Manual}, false},
                      RefusedCase{"no user", {u"dvr", 50000, u"", u"1", ConnectionMode::Manual}, false}));

TEST_F(SetupSessionControlTest, AcceptedAttemptStoresTheDefaultsWithoutThePassword)
{
    // Both spellings in turn; each pass ends with DISCONNECT and clears `connects`, so the second
    // pass again sees exactly one connect.
    for (const char16_t* user : {u"admin", u"ADMIN"}) {
        ui.edits.user = user;
        ASSERT_TRUE(control->connectPressed());
        EXPECT_EQ(control->state(), SetupWindowState::Connecting);
        EXPECT_EQ(ui.switches, kPanelOff);
        EXPECT_TRUE(control->progressRunning());
        ASSERT_EQ(script->connects.size(), 1u);
        EXPECT_STREQ(script->connects[0].address, "dvr.example");

        const auto stored = SetupDefaultsFile(defaultsPath()).read();
        ASSERT_TRUE(stored);
        // The stored record holds the address, port and user exactly as typed, and nothing else.
        EXPECT_EQ(*stored, (SetupDefaultRecord{u"dvr.example", 50000, user}));
        const std::string file = platform::test::readBytes(defaultsPath());
        for (const char* password : {"97531", "3900370035003300310"})  // as text, as UTF-16 hex
            EXPECT_EQ(file.find(password), std::string::npos);

        // DISCONNECT while connecting: no box, the thread ends, the link goes.
        control->disconnectPressed();
        EXPECT_FALSE(control->progressRunning());
        EXPECT_EQ(control->worker(), nullptr);
        EXPECT_EQ(ui.switches, kPanelIdle);
        EXPECT_TRUE(ui.boxes.empty());
        // Every link created for the attempt has been destroyed again.
        EXPECT_EQ(script->count("destroy"), script->count("create"));
        script->connects.clear();
    }
}

TEST_F(SetupSessionControlTest, ALinkThatRefusesAtOnceGivesNoBox)
{
    // A connect result of 0 makes the link refuse at once: `connectPressed` returns false, no
    // thread starts and no box appears.
    script->connectResult = 0;
    EXPECT_FALSE(control->connectPressed());
    EXPECT_EQ(control->worker(), nullptr);
    EXPECT_FALSE(control->progressRunning());
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- the connect-progress thread -------------------------------------------

TEST_F(SetupSessionControlTest, DisconnectComesOnAfterThirtyPollsWhileStillConnecting)
{
    ASSERT_TRUE(control->connectPressed());  // the recorder never answers
    // After 28 ticks, with the thread parked waiting for the next one, the panel is still all off.
    clock.advance(28);
    ASSERT_TRUE(pumpUntil([&] { return clock.slept() == 28 && clock.parked(); }));
    pumpOnce();
    EXPECT_EQ(ui.switches, kPanelOff);
    // The 29th tick is the one after which DISCONNECT alone comes on.
    clock.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return ui.switches == kPanelDisconnectOnly; }));
    EXPECT_EQ(clock.slept(), 29);

    control->disconnectPressed();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.switches, kPanelIdle);
}

TEST_F(SetupSessionControlTest, ARecorderThatNeverReportsTheMenuEndsInDisconnectOnly)
{
    ASSERT_TRUE(control->connectPressed());
    recorderAccepts(16, false);
    // Giving the whole poll budget lets the thread give up; no pages are built, no box appears,
    // and it never sleeps more than the budget.
    clock.advance(ConnectProgress::kBudgetPolls);
    ASSERT_TRUE(pumpUntil([&] { return !control->progressRunning(); }));
    pumpOnce();
    EXPECT_EQ(ui.switches, kPanelDisconnectOnly);
    EXPECT_EQ(ui.messagePanel, texts::kNoMenu);
    EXPECT_EQ(ui.builds, 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_LE(clock.slept(), ConnectProgress::kBudgetPolls);

    control->disconnectPressed();
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_EQ(ui.messagePanel, kPressConnect);
    // CONNECT works again from here and makes a second link.
    EXPECT_TRUE(control->connectPressed());
    EXPECT_EQ(linksMade, 2);
}

struct FailureCase {
    const char* name;
    // Posts the recorder's side of a failed attempt into the link's window.
    std::function<void(platform::Window&)> recorder;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupAttemptFails : public SetupSessionControlTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SetupAttemptFails, ShowsTheConnectionErrorAndConnectWorksAgain)
{
    ASSERT_TRUE(control->connectPressed());
    GetParam().recorder(*linkWindow());
    pumpOnce();  // the worker sees it before the clock runs the budget down
    // From here the clock lets every poll pass without waiting for the test.
    clock.runFree();
    ASSERT_TRUE(pumpUntil([&] { return control->worker() == nullptr && !ui.boxes.empty(); }));
    pumpOnce();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Here "Connetion Error" is the text and "Error" the caption; the administrator box has them
    // the other way round.
    EXPECT_EQ(ui.boxes[0].text, u"Connetion Error");
    EXPECT_EQ(ui.boxes[0].caption, u"Error");
    EXPECT_EQ(control->state(), SetupWindowState::Idle);
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_FALSE(control->progressRunning());
    EXPECT_EQ(ui.builds, 0);

    // Forgets the old link's window before the second attempt, so `linkWindow()` can only return
    // what the new link sets.
    script->window = nullptr;
    EXPECT_TRUE(control->connectPressed());
    EXPECT_EQ(linksMade, 2);
}

// A connect result of 0, a login reply built with 2 and 16, and a close right after the version
// reply each end the attempt with the same box.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupAttemptFails,
    ::testing::Values(FailureCase{"connection failed", [](platform::Window& w) { w.post(msg::LINK_CONNECT_RESULT, 0); }},
                      FailureCase{"login refused",
                                  [](platform::Window& w) {
                                      w.post(msg::LINK_CONNECT_RESULT, 1);
                                      rt::postPacket(w, PACKET_VERSION, rt::u32Payload(1));
                                      rt::postPacket(w, PACKET_LOGIN, rt::loginReplyPayload(2, 16));
                                  }},
                      FailureCase{"link closed before the menu",
                                  [](platform::Window& w) {
                                      w.post(msg::LINK_CONNECT_RESULT, 1);
                                      rt::postPacket(w, PACKET_VERSION, rt::u32Payload(1));
                                      w.post(msg::LINK_CLOSED);
                                  }}));

// ---- the menu information ----------------------------------------------------

TEST_F(SetupSessionControlTest, TheMenuBuildsThePagesOnceAndRefillsThemOnTheNextSession)
{
    // The first session builds and fills the pages once, shows them in place of the message panel,
    // leaves only DISCONNECT on and reads each section once.
    connectAndShowMenu();
    EXPECT_EQ(ui.builds, 1);
    EXPECT_EQ(ui.fills, 1);
    EXPECT_FALSE(ui.messagePanelShown);
    EXPECT_EQ(ui.switches, kPanelDisconnectOnly);
    ASSERT_NE(control->loggedInWorker(), nullptr);
    EXPECT_EQ(control->facts().cameraCount, 16u);
    EXPECT_EQ(script->count("read"), kMenuSections.size());

    control->disconnectPressed();
    EXPECT_EQ(control->loggedInWorker(), nullptr);
    EXPECT_TRUE(ui.messagePanelShown);
    EXPECT_EQ(ui.messagePanel, kPressConnect);
    EXPECT_EQ(ui.switches, kPanelIdle);
    // At least once: ending a session may report it more than once.
    EXPECT_GE(ui.sessionEnds, 1);

    // The second session refills the same pages without building them again.
    connectAndShowMenu();
    EXPECT_EQ(ui.builds, 1);
    EXPECT_EQ(ui.fills, 2);
    EXPECT_TRUE(ui.boxes.empty());
}

struct MenuFault {
    const char* name;
    std::function<void(FakeSetupLink::Script&)> damage;
    std::u16string text;
};

void PrintTo(const MenuFault& c, std::ostream* os)
{
    *os << c.name;
}

class SetupMenuIncomplete : public SetupSessionControlTest, public ::testing::WithParamInterface<MenuFault> {};

TEST_P(SetupMenuIncomplete, SaysWhichSectionsAndWritesNothing)
{
    // The script is damaged before CONNECT, so the very first menu read meets the fault.
    GetParam().damage(*script);
    ASSERT_TRUE(control->connectPressed());
    recorderAccepts();
    clock.runFree();
    ASSERT_TRUE(pumpUntil([&] { return !ui.boxes.empty() && !control->progressRunning(); }));
    pumpOnce();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, std::u16string(texts::kIncompleteMenu) + GetParam().text);
    EXPECT_EQ(control->worker(), nullptr);
    EXPECT_EQ(ui.builds, 0);
    EXPECT_EQ(ui.switches, kPanelIdle);
    // Neither a menu write nor an apply was sent.
    EXPECT_TRUE(script->writes.empty());
    EXPECT_TRUE(script->sentOfType(PACKET_APPLY).empty());
}

// A 100-byte read of section 4 gives " 4", read results of 0 for sections 13 and 19 give " 13 19"
// in that order, and a removed section 2 gives " 2".
INSTANTIATE_TEST_SUITE_P(
    Table, SetupMenuIncomplete,
    ::testing::Values(MenuFault{"short section", [](FakeSetupLink::Script& s) { s.readLengthBySection[4] = 100; }, u" 4"},
                      MenuFault{"oversized sections",
                                [](FakeSetupLink::Script& s) {
                                    s.readResultBySection[13] = 0;
                                    s.readResultBySection[19] = 0;
                                },
                                u" 13 19"},
                      MenuFault{"missing section", [](FakeSetupLink::Script& s) { s.sections.erase(2); }, u" 2"}));

TEST_F(SetupSessionControlTest, ALinkLostWhileConnectedKeepsThePagesAndLetsConnectWorkAgain)
{
    connectAndShowMenu();
    // A close notice from the link while connected ends the session with the connection-lost box
    // but keeps the pages for reading.
    linkWindow()->post(msg::LINK_CLOSED);
    ASSERT_TRUE(pumpUntil([&] { return control->worker() == nullptr; }));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, texts::kConnectionLost);
    EXPECT_FALSE(ui.messagePanelShown);  // the pages stay for reading
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_EQ(control->loggedInWorker(), nullptr);

    script->window = nullptr;
    connectAndShowMenu();
    // The next session refills the kept pages: two fills, still one build.
    EXPECT_EQ(ui.fills, 2);
}

TEST_F(SetupSessionControlTest, ARefusedApplyEndsTheSessionButLeavesThePages)
{
    // Records every outcome reported to it, in order.
    struct Listener final : ApplyListener {
        std::vector<ApplyOutcome> outcomes;
        void applyFinished(ApplyOutcome outcome) override { outcomes.push_back(outcome); }
    } first, second;
    connectAndShowMenu();
    control->applyTracker().expect(first, 1);
    control->applyTracker().expect(second, 1);
    // A result of 0 answers the older of the two expected applies as Refused; the session then
    // ends, and the one still waiting gets LinkEnded.
    rt::postPacket(*linkWindow(), PACKET_APPLY, rt::u32Payload(0));
    ASSERT_TRUE(pumpUntil([&] { return control->worker() == nullptr; }));
    EXPECT_EQ(first.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Refused});
    EXPECT_EQ(second.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::LinkEnded});
    EXPECT_FALSE(ui.messagePanelShown);
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_EQ(control->state(), SetupWindowState::Idle);
}

TEST_F(SetupSessionControlTest, ACloseNoticeOfAnEarlierSessionDoesNotEndTheNextOne)
{
    // CONNECT, DISCONNECT and CONNECT again, so a close notice from the first worker can still be
    // queued when the second starts.
    ASSERT_TRUE(control->connectPressed());
    control->disconnectPressed();
    script->window = nullptr;
    ASSERT_TRUE(control->connectPressed());
    mainWindow.post(msg::WM_SETUP_SESSION_CLOSED);  // queued for the first worker
    pumpOnce();
    // The stale notice is ignored: the second attempt keeps its worker, its state and its progress
    // thread.
    EXPECT_NE(control->worker(), nullptr);
    EXPECT_EQ(control->state(), SetupWindowState::Connecting);
    EXPECT_TRUE(control->progressRunning());
}

TEST_F(SetupSessionControlTest, CloseEndsTheSessionAndAsksTheHost)
{
    connectAndShowMenu();
    // CLOSE ends the live session, stops the thread, destroys the one link and asks the host once
    // to close.
    control->closePressed();
    EXPECT_EQ(ui.hostCloses, 1);
    EXPECT_EQ(control->worker(), nullptr);
    EXPECT_FALSE(control->progressRunning());
    EXPECT_EQ(script->count("destroy"), 1u);
}

} // namespace
