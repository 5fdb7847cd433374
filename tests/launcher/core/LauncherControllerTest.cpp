/*
 * Drives LauncherController through fakes that record, in order, everything done to tool hosts and
 * the main window, then checks that log, the tool mode, the switching state, the site handed to
 * hosts and the help timer. FakeUi makes FakeHost objects that write to FakeUi's log and post
 * WM_HOST_CLOSED to the TestWindow when closed. The controller therefore learns of a close only
 * when a test calls window.pump(), which lets tests look at the state in between. Launcher
 * installs the window handler, builds the controller over FakeUi, TestSkin and the window, and
 * starts it with a first site. Tests then issue commands and pump.
 */
#include "common/Messages.h"
#include "launcher/core/LauncherController.h"
#include "launcher/core/LauncherSkin.h"
#include "platform/TestWindow.h"
#include "skins/SkinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vordel::launcher;
namespace msg = vordel::msg;

// Gives the class name that log entries use, taken from hostDescription, so entries read like
// "create CActiveXCtlDlg".
std::string nameOf(HostType type)
{
    return std::string(hostDescription(type).className);
}

// What happened to the hosts and the main window, in order.
using Log = std::vector<std::string>;

// A host that logs what is done to it. Like a real host, closing posts
// WM_HOST_CLOSED to the main window.
class FakeHost final : public ToolHost {
public:
    // Keeps references to FakeUi's log and to the main window, so both must outlive every host the
    // controller still holds.
    FakeHost(HostType type, Log& log, platform::Window& main) : m_name(nameOf(type)), m_log(log), m_main(main) {}
    // Destruction is logged so tests can check that a closed host is also freed, and that this
    // happens before the next host is created.
    ~FakeHost() override { m_log.push_back("destroy " + m_name); }
    void closeHost() override
    {
        m_log.push_back("close " + m_name);
        // The notice is queued, not delivered, so the controller handles it only on the next pump.
        m_main.post(msg::WM_HOST_CLOSED);
    }
    void showHost() override { m_log.push_back("show " + m_name); }
    void placeHost(const platform::Rect& rect) override
    {
        // Logged as "place NAME left,top WxH", for example "place CActiveXCtlDlg 160,56 880x660".
        m_log.push_back("place " + m_name + " " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
                        + std::to_string(rect.width()) + "x" + std::to_string(rect.height()));
    }

private:
    std::string m_name;
    Log& m_log;
    platform::Window& m_main;
};

class FakeUi final : public LauncherUi {
public:
    explicit FakeUi(platform::Window& main) : m_main(main) {}

    // A type in throwOn throws before anything is recorded, so a rejected create leaves no request
    // and no log entry.
    std::unique_ptr<ToolHost> createHost(const HostRequest& request) override
    {
        if (throwOn == request.type)
            throw std::runtime_error("the control rejected a dispatch call");
        requests.push_back(request);
        log.push_back("create " + nameOf(request.type));
        auto host = std::make_unique<FakeHost>(request.type, log, m_main);
        // A host whose control is not installed closes itself at once.
        if (missing.contains(request.type))
            host->closeHost();
        return host;
    }
    // No host object is returned; a modal run only logs and queues a close notice, as if the
    // dialog had already ended.
    void runModalHost(const HostRequest& request) override
    {
        requests.push_back(request);
        log.push_back("modal " + nameOf(request.type));
        m_main.post(msg::WM_HOST_CLOSED);  // closing it tells the main window
    }
    // An empty siteListResult stands for a cancelled site list.
    std::optional<SiteRecord> runSiteList() override
    {
        log.push_back("site list");
        return siteListResult;
    }
    PlayerChoice runPlayerChoice() override
    {
        log.push_back("player choice");
        return playerChoice;
    }
    void showAbout() override { log.push_back("about"); }
    void setMainShown(bool shown) override { mainShown = shown; }
    void setMainEnabled(bool enabled) override { mainEnabled = enabled; }
    void centreMain() override { ++centred; }
    // Fixed main window geometry; the placement rectangles the tests expect are computed by the
    // controller from it.
    platform::Rect mainGeometry() const override { return {100, 50, 1100, 800}; }
    void repaint(const platform::Rect& area) override { repaints.push_back(area); }
    void endProgram() override { ended = true; }

    // Tests set missing, throwOn, siteListResult and playerChoice before a command, and read log,
    // requests, repaints and the main window flags after it.
    Log log;
    std::vector<HostRequest> requests;
    std::vector<platform::Rect> repaints;
    std::set<HostType> missing;
    std::optional<HostType> throwOn;
    std::optional<SiteRecord> siteListResult;
    PlayerChoice playerChoice = PlayerChoice::Exit;
    bool mainShown = true;
    bool mainEnabled = true;
    int centred = 0;
    bool ended = false;

private:
    platform::Window& m_main;
};

// The delivered skin, with the help rectangle and skin code replaceable.
class TestSkin final : public LauncherSkin {
public:
    // Only the kSkinHelpBox rectangle is replaced, and only when helpBox is set; every other
    // number goes to the delivered TavikSkin.
    std::optional<platform::Rect> rect(std::uint16_t number) const override
    {
        if (number == kSkinHelpBox && helpBox)
            return helpBox;
        return m_delivered.rect(number);
    }
    std::u16string helpString(std::uint16_t number) const override { return m_delivered.helpString(number); }
    std::u16string nameString(std::uint16_t number) const override { return m_delivered.nameString(number); }
    std::uint32_t colour(std::uint16_t number, std::uint32_t fallback) const override
    {
        return m_delivered.colour(number, fallback);
    }
    std::u16string profileString(std::u16string_view s, std::u16string_view k, std::u16string_view d) const override
    {
        return m_delivered.profileString(s, k, d);
    }
    // Replaces the delivered skin's code with the test's value, which the customer variant test
    // sets.
    std::uint32_t skinCode() const override { return code; }

    std::optional<platform::Rect> helpBox;
    std::uint32_t code = 0;

private:
    TavikSkin m_delivered;
};

SiteRecord siteAt(std::u16string address, std::int32_t port)
{
    SiteRecord site;
    site.address = std::move(address);
    site.port = port;
    site.userId = u"admin";
    site.password = u"1234";
    return site;
}

struct Launcher {
    // The handler is installed before the controller exists; the lambda dereferences controller
    // only when a message is handled, and messages are handled only during a pump. A nullopt first
    // site starts the controller with no site loaded.
    explicit Launcher(std::optional<SiteRecord> first = siteAt(u"10.0.0.5", 50000))
    {
        window.setHandler([this](const platform::Message& m) { return controller->handle(m); });
        controller = std::make_unique<LauncherController>(ui, skin, window);
        controller->start(first);
    }
    // The controller goes first, while the window and the FakeUi its hosts log into still exist,
    // because destroying it closes and destroys an open host.
    ~Launcher() { controller.reset(); }

    platform::TestWindow window;
    FakeUi ui{window};
    TestSkin skin;
    std::unique_ptr<LauncherController> controller;
};

// ---- switching tools -------------------------------------------------------

TEST(LauncherSwitching, SameToolTwiceDoesNothingAnotherToolClosesTheFirst)
{
    Launcher l;
    l.controller->command(MainCommand::ZazClient);
    // Repeating the open tool's command adds nothing: the log holds a single create.
    l.controller->command(MainCommand::ZazClient);
    l.window.pump();
    EXPECT_EQ(l.ui.log, (Log{"create CActiveXCtlDlg", "place CActiveXCtlDlg 160,56 880x660", "show CActiveXCtlDlg"}));
    EXPECT_EQ(l.controller->mode(), ToolMode::ZazClient);

    l.ui.log.clear();
    // Close and destroy of the old host happen inside command(), but its close notice is still
    // queued, so switching() stays true until the pump.
    l.controller->command(MainCommand::WebBackup);
    // The viewer host is closed and destroyed before the backup host is made.
    EXPECT_EQ(l.ui.log, (Log{"close CActiveXCtlDlg", "destroy CActiveXCtlDlg", "create CActiveXBackupCtlDlg",
                             "place CActiveXBackupCtlDlg 160,56 880x660", "show CActiveXBackupCtlDlg"}));
    EXPECT_TRUE(l.controller->switching());
    const int centredBefore = l.ui.centred;
    l.window.pump();  // the viewer host's close notice
    EXPECT_FALSE(l.controller->switching());
    // Completing a switch centres the main window once.
    EXPECT_EQ(l.ui.centred, centredBefore + 1);
    EXPECT_EQ(l.controller->mode(), ToolMode::WebBackup);
    ASSERT_NE(l.controller->openHost(), nullptr);
    EXPECT_TRUE(l.ui.mainShown);
    EXPECT_TRUE(l.ui.mainEnabled);
}

TEST(LauncherSwitching, IpSetupClosesTheOpenToolAndTheMainWindowStays)
{
    Launcher l;
    l.controller->command(MainCommand::WebBackup);
    l.ui.log.clear();
    // The typed address contains a blank.
    l.ui.siteListResult = siteAt(u"192.168. 0.9", 6000);
    l.controller->command(MainCommand::IpSetup);
    l.window.pump();
    EXPECT_EQ(l.ui.log, (Log{"close CActiveXBackupCtlDlg", "destroy CActiveXBackupCtlDlg", "site list"}));
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->openHost(), nullptr);
    EXPECT_TRUE(l.ui.mainShown);
    EXPECT_EQ(l.controller->currentSite().address, u"192.168.0.9");  // shown and used without blanks
    // The ID and address lines are repainted.
    EXPECT_EQ(l.ui.repaints, (std::vector<platform::Rect>{{710, 527, 810, 557}, {710, 574, 1010, 604}}));

    // Cancelled: the site stays, the mode is 0 all the same.
    l.controller->command(MainCommand::ZazClient);
    l.ui.siteListResult.reset();
    // ZazClient was open before this cancelled list, yet the mode still drops to None.
    l.controller->command(MainCommand::IpSetup);
    l.window.pump();
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->currentSite().address, u"192.168.0.9");
}

TEST(LauncherSwitching, RemoteSetupHidesTheMainWindowUntilItsHostCloses)
{
    Launcher l;
    l.controller->command(MainCommand::ZazClient);
    // The main window is hidden and disabled at once, before the viewer's close notice is pumped.
    l.controller->command(MainCommand::RemoteSetup);
    EXPECT_FALSE(l.ui.mainShown);
    EXPECT_FALSE(l.ui.mainEnabled);
    l.window.pump();  // the viewer's close notice (a switch)
    EXPECT_FALSE(l.ui.mainShown);
    EXPECT_EQ(l.controller->mode(), ToolMode::RemoteSetup);
    // The setup host is sized and centred by itself: the opener does not place it.
    EXPECT_EQ(std::ranges::count_if(l.ui.log, [](const std::string& e) { return e.starts_with("place"); }), 1)
        << "only the viewer was placed";

    // The control asks to be closed: the host closes and the main window returns, centred.
    l.controller->openHost()->closeHost();
    const int centredBefore = l.ui.centred;
    l.window.pump();
    EXPECT_TRUE(l.ui.mainShown);
    EXPECT_TRUE(l.ui.mainEnabled);
    EXPECT_EQ(l.ui.centred, centredBefore + 1);
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->openHost(), nullptr);
    EXPECT_EQ(l.ui.log.back(), "destroy CActiveXRemoteSetupCtlDlg");
}

// Controls that are not installed: the host closes at once and the main window comes back.
class LauncherMissingControlTest : public ::testing::TestWithParam<MainCommand> {};

TEST_P(LauncherMissingControlTest, HostClosesAndTheMainWindowReturns)
{
    Launcher l;
    // All three types are missing, so whichever command is under test gets a host that closes
    // itself. High gets WebPlayer past the choice dialog, since Exit opens nothing.
    l.ui.missing = {HostType::Backup, HostType::Player, HostType::RemoteSetup};
    l.ui.playerChoice = PlayerChoice::High;
    l.controller->command(GetParam());
    l.window.pump();
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->openHost(), nullptr);
    EXPECT_TRUE(l.ui.mainShown);
    EXPECT_TRUE(l.ui.mainEnabled);
    // Every tool still opens afterwards.
    l.controller->command(MainCommand::ZazClient);
    EXPECT_EQ(l.controller->mode(), ToolMode::ZazClient);
}

// One run for each tool whose control can be missing.
INSTANTIATE_TEST_SUITE_P(Tools, LauncherMissingControlTest,
                         ::testing::Values(MainCommand::WebBackup, MainCommand::WebPlayer, MainCommand::RemoteSetup));

TEST(LauncherSwitching, MissingControlWhileSwitchingLeavesNothingOpen)
{
    Launcher l;
    l.ui.missing = {HostType::Backup};
    l.controller->command(MainCommand::ZazClient);
    l.controller->command(MainCommand::WebBackup);
    // Two notices are queued: the viewer's ends the switch, and the backup's own then closes the
    // new tool.
    l.window.pump();  // the viewer's notice (switch), then the backup's own
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->openHost(), nullptr);
    EXPECT_FALSE(l.controller->switching());
}

TEST(LauncherSwitching, FaultWhileOpeningBringsTheMainWindowBack)
{
    Launcher l;
    l.controller->command(MainCommand::ZazClient);
    // RemoteSetup hides the main window before it creates its host, so the throw tests that the
    // window comes back. The test fails if the exception leaves command().
    l.ui.throwOn = HostType::RemoteSetup;
    l.controller->command(MainCommand::RemoteSetup);
    EXPECT_TRUE(l.ui.mainShown);
    EXPECT_TRUE(l.ui.mainEnabled);
    EXPECT_GE(l.ui.centred, 1);
    EXPECT_EQ(l.controller->openHost(), nullptr);
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    // Delivers the viewer's close notice queued when the switch began.
    l.window.pump();
    l.controller->command(MainCommand::ZazClient);  // not stuck in the old mode
    EXPECT_EQ(l.controller->mode(), ToolMode::ZazClient);
}

TEST(LauncherSwitching, WebSearchClosesAtOnceAndWithItTheOpenTool)
{
    Launcher l;
    l.controller->command(MainCommand::ZazClient);
    // WebSearch runs modally, and its queued close notice also closes the tool that is open.
    l.controller->command(MainCommand::WebSearch);
    EXPECT_EQ(l.controller->mode(), ToolMode::ZazClient);  // a modal host does not touch the mode
    l.window.pump();
    EXPECT_EQ(l.controller->mode(), ToolMode::None);
    EXPECT_EQ(l.controller->openHost(), nullptr);
}

TEST(LauncherSwitching, CancelEndsTheProgramAndDestructionClosesTheHost)
{
    Launcher l;
    l.controller->command(MainCommand::WebBackup);
    // Cancel ends the program, but the host stays until the controller is destroyed.
    l.controller->command(MainCommand::Cancel);
    EXPECT_TRUE(l.ui.ended);
    // Disabled by hand so that the check after the reset proves destruction re-enables the main
    // window.
    l.ui.mainEnabled = false;
    l.controller.reset();
    EXPECT_EQ(l.ui.log.back(), "destroy CActiveXBackupCtlDlg");
    EXPECT_TRUE(l.ui.mainEnabled);
}

// ---- the site the tools get ---------------------------------------------

struct PortCase {
    std::int32_t port;
    bool connects;
};

class LauncherPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(LauncherPortTest, PortCheckDecidesWhetherTheToolConnects)
{
    // The first site carries the port under test.
    Launcher l(siteAt(u"10.0.0.5", GetParam().port));
    l.controller->command(MainCommand::ZazClient);
    l.controller->command(MainCommand::WebBackup);
    l.window.pump();
    // Both the viewer and the backup host were requested with the same site.
    ASSERT_EQ(l.ui.requests.size(), 2u);
    for (const HostRequest& request : l.ui.requests) {
        EXPECT_EQ(request.site.usable(), GetParam().connects);
        // A site that fails the port check reaches hosts with an empty port text; 65530 passes and
        // is sent as text.
        EXPECT_EQ(request.portText, GetParam().connects ? u"65530" : u"");
    }
    // Choosing a site makes the tools connect again.
    l.ui.siteListResult = siteAt(u"10.0.0.6", 50000);
    // Picking a site through IpSetup replaces the current site for the next tool.
    l.controller->command(MainCommand::IpSetup);
    l.controller->command(MainCommand::ZazClient);
    EXPECT_TRUE(l.ui.requests.back().site.usable());
    EXPECT_EQ(l.ui.requests.back().portText, u"50000");
}

INSTANTIATE_TEST_SUITE_P(Ports, LauncherPortTest, ::testing::Values(PortCase{65530, true}, PortCase{65531, false}));

TEST(LauncherSites, NoSiteOpensToolsUnconnected)
{
    // With no first site, tools still open, but with a site that is not usable.
    Launcher l(std::nullopt);
    EXPECT_FALSE(l.controller->siteLoaded());
    l.controller->command(MainCommand::ZazClient);
    ASSERT_EQ(l.ui.requests.size(), 1u);
    EXPECT_FALSE(l.ui.requests[0].site.usable());
}

TEST(LauncherSites, CustomerVariantHandsTheToolsTheConnectionCopy)
{
    Launcher l(std::nullopt);
    // The code is set before this second controller is built and started; the fixture's own
    // controller already started under the delivered skin code.
    l.skin.code = SMAPI_SKIN_CODE_QKZT;
    LauncherController customer(l.ui, l.skin, l.window);
    customer.start(siteAt(u"myrecorder", 5000));
    EXPECT_EQ(customer.variant(), LauncherVariant::Customer);
    EXPECT_EQ(customer.currentSite().address, u"myrecorder");
    customer.command(MainCommand::ZazClient);
    // The current site keeps the bare name, while hosts get the connection copy with the suffix.
    EXPECT_EQ(l.ui.requests.back().site.address, u"myrecorder.vddns.example");
}

// ---- player choice -------------------------------------------------------

TEST(LauncherPlayer, ExitOpensNothingAndLeavesTheOpenToolOpen)
{
    Launcher l;
    l.controller->command(MainCommand::ZazClient);
    l.ui.log.clear();
    l.ui.playerChoice = PlayerChoice::Exit;
    l.controller->command(MainCommand::WebPlayer);
    l.window.pump();
    // Only the dialog is logged: nothing is closed or created.
    EXPECT_EQ(l.ui.log, Log{"player choice"});
    EXPECT_EQ(l.controller->mode(), ToolMode::ZazClient);
}

struct ChoiceCase {
    PlayerChoice choice;
    // The value the site record stores for that choice.
    std::uint8_t value;
};

class LauncherPlayerChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LauncherPlayerChoiceTest, TheChoiceReachesThePlayerHost)
{
    Launcher l(siteAt(u"10.0.0.5", 99999));  // no port check for the player
    l.ui.playerChoice = GetParam().choice;
    l.controller->command(MainCommand::WebPlayer);
    ASSERT_EQ(l.ui.requests.size(), 1u);
    EXPECT_EQ(l.ui.requests[0].type, HostType::Player);
    EXPECT_EQ(l.ui.requests[0].site.playerChoice, GetParam().value);
    EXPECT_TRUE(l.ui.requests[0].site.usable());
    EXPECT_EQ(l.controller->mode(), ToolMode::WebPlayer);
    EXPECT_EQ(l.controller->currentSite().playerChoice, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Choices, LauncherPlayerChoiceTest,
                         ::testing::Values(ChoiceCase{PlayerChoice::High, 1}, ChoiceCase{PlayerChoice::Low, 0}));

// ---- help box -----------------------------------------------------------

TEST(LauncherHelp, DeliveredSkinStartsTheTimerButShowsNoBox)
{
    Launcher l;
    // The hover names control 1000.
    l.window.post(msg::WM_BUTTON_HOVER, 1000);
    l.window.pump();
    EXPECT_EQ(l.controller->helpControl(), 1000);
    EXPECT_TRUE(l.window.timerActive(kHelpTimerId));
    // A hover starts the help timer with period 100.
    EXPECT_EQ(l.window.timerPeriod(kHelpTimerId), 100u);
    EXPECT_EQ(l.controller->helpText().substr(0, 22), u"Enables user to contro");
    // The timer fires once and stops itself.
    ASSERT_TRUE(l.window.fireTimer(kHelpTimerId));
    EXPECT_FALSE(l.window.timerActive(kHelpTimerId));
    // The delivered skin has no help rectangle, so nothing is shown or repainted.
    EXPECT_FALSE(l.controller->helpShown());
    EXPECT_TRUE(l.ui.repaints.empty());

    // A leave for the hovered button clears both the control and the text.
    l.window.post(msg::WM_BUTTON_LEAVE, 1000);
    l.window.pump();
    EXPECT_EQ(l.controller->helpControl(), 0);
    EXPECT_TRUE(l.controller->helpText().empty());
}

TEST(LauncherHelp, ASkinWithAHelpRectangleShowsAndHidesTheBox)
{
    Launcher l;
    l.skin.helpBox = platform::Rect{100, 300, 600, 400};
    l.window.post(msg::WM_BUTTON_HOVER, 1008);
    l.window.pump();
    // Hovering only starts the timer; the box appears when it fires.
    EXPECT_FALSE(l.controller->helpShown());  // only when the timer fires
    l.window.fireTimer(kHelpTimerId);
    EXPECT_TRUE(l.controller->helpShown());
    EXPECT_EQ(l.controller->helpText(), u"Sets IP address of DVR to which users want to access. ");
    ASSERT_EQ(l.ui.repaints.size(), 1u);
    EXPECT_EQ(l.ui.repaints[0], (platform::Rect{100, 300, 600, 400}));

    // Hovering another button first ends this one's box.
    l.window.post(msg::WM_BUTTON_HOVER, 1005);
    l.window.pump();
    EXPECT_FALSE(l.controller->helpShown());
    ASSERT_EQ(l.ui.repaints.size(), 2u);
    // Hiding repaints an area reaching 100 above and below the help rectangle: 300 - 100 = 200 and
    // 400 + 100 = 500.
    EXPECT_EQ(l.ui.repaints[1], (platform::Rect{100, 200, 600, 500}));
    EXPECT_EQ(l.controller->helpControl(), 1005);
    EXPECT_TRUE(l.window.timerActive(kHelpTimerId));

    // A leave for a button that is not the hovered one changes nothing.
    l.window.post(msg::WM_BUTTON_LEAVE, 1000);
    l.window.pump();
    EXPECT_EQ(l.controller->helpControl(), 1005);
    EXPECT_TRUE(l.window.timerActive(kHelpTimerId));
}

TEST(LauncherHelp, TheCloseButtonHasNoHelp)
{
    Launcher l;
    l.skin.helpBox = platform::Rect{100, 300, 600, 400};
    // For this control the hover is still tracked, but no timer starts and no text is set.
    l.window.post(msg::WM_BUTTON_HOVER, 1011);
    l.window.pump();
    EXPECT_EQ(l.controller->helpControl(), 1011);
    EXPECT_FALSE(l.window.timerActive(kHelpTimerId));
    EXPECT_TRUE(l.controller->helpText().empty());
}

} // namespace
