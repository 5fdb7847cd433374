// The wall's decisions: site references, layouts and cell geometry, the
// command line, what it remembers, which sites it shows and what a cell says.
#include "wall/core/CellMonitor.h"
#include "wall/core/SiteReference.h"
#include "wall/core/WallLayout.h"
#include "wall/core/WallOptions.h"
#include "wall/core/WallPlan.h"
#include "wall/core/WallSettings.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace vordel::wall {

// Google Test looks this overload up in the type's own namespace to print a SiteReference in
// failure messages, as {number "address" port}, with "-" when no port is set.
void PrintTo(const SiteReference& reference, std::ostream* out)
{
    *out << "{" << reference.number << " \"" << reference.address << "\" "
         << (reference.port ? std::to_string(*reference.port) : "-") << "}";
}

// Prints a grid as columns x rows, so a 3-column, 2-row grid reads 3x2.
void PrintTo(const GridSize& grid, std::ostream* out)
{
    *out << grid.columns << "x" << grid.rows;
}

namespace {

using launcher::SiteRecord;
using platform::test::readBytes;
using platform::test::TempFolder;

// Every record gets the same user id and password, so later checks can search a saved file for
// "admin" and "secret-1234" and be sure that no login leaked.
SiteRecord site(std::u16string address, std::int32_t port, std::u16string location = {})
{
    SiteRecord record;
    record.address = std::move(address);
    record.port = port;
    record.location = std::move(location);
    record.userId = u"admin";
    record.password = u"secret-1234";
    return record;
}

// ---- site references ---------------------------------------------------------------

TEST(WallSiteReference, ParsesNumbersAddressesAndPorts)
{
    struct Case {
        const char* text;
        std::optional<SiteReference> expected;
    };
    // A site number must be above zero. A port must be numeric and within 1..65535. A bracketed
    // IPv6 address may carry a port, while a bare one such as fe80::1 is read whole, as an address
    // with no port. Empty text, a missing address and broken brackets are rejected.
    const Case cases[] = {
        {"3", SiteReference::byNumber(3)},
        {"12", SiteReference::byNumber(12)},
        {"0", std::nullopt},
        {"10.0.0.5", SiteReference::byAddress("10.0.0.5")},
        {"dvr.example:8016", SiteReference::byAddress("dvr.example", 8016)},
        {"[::1]:50000", SiteReference::byAddress("::1", 50000)},
        {"[fe80::1]", SiteReference::byAddress("fe80::1")},
        {"fe80::1", SiteReference::byAddress("fe80::1")},
        {"10.0.0.5:0", std::nullopt},
        {"10.0.0.5:65536", std::nullopt},
        {"10.0.0.5:http", std::nullopt},
        {":50000", std::nullopt},
        {"[::1", std::nullopt},
        {"[]:50000", std::nullopt},
        {"[::1]x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSiteReference(c.text), c.expected) << c.text;
        if (c.expected) {
            // Whatever formatSiteReference writes must parse back to an equal reference, including
            // IPv6 addresses with ports such as ::1 on 50000.
            EXPECT_EQ(parseSiteReference(formatSiteReference(*c.expected)), c.expected) << "round trip " << c.text;
        }
    }
}

// ---- layout and geometry ------------------------------------------------------------

TEST(WallLayout, GridsForEveryLayout)
{
    struct Case {
        LayoutKind kind;
        std::size_t sites;
        GridSize grid;
    };
    // The fixed layouts ignore the site count: TwoByTwo stays 2x2 even for 9 sites. For Auto, zero
    // sites still gets one cell, and the expected grids follow columns = ceil(sqrt(n)) and rows =
    // ceil(n / columns). For example, 10 sites gives 4 columns and 3 rows.
    const Case cases[] = {
        {LayoutKind::TwoByTwo, 1, {2, 2}},  {LayoutKind::TwoByTwo, 9, {2, 2}},
        {LayoutKind::ThreeByThree, 2, {3, 3}}, {LayoutKind::Auto, 0, {1, 1}},
        {LayoutKind::Auto, 1, {1, 1}},      {LayoutKind::Auto, 2, {2, 1}},
        {LayoutKind::Auto, 3, {2, 2}},      {LayoutKind::Auto, 4, {2, 2}},
        {LayoutKind::Auto, 5, {3, 2}},      {LayoutKind::Auto, 7, {3, 3}},
        {LayoutKind::Auto, 10, {4, 3}},     {LayoutKind::Auto, 16, {4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridFor(c.kind, c.sites), c.grid) << layoutName(c.kind) << " with " << c.sites << " sites";
    // parseLayout ignores case ("3X3"), while layoutName always gives the lower-case spelling. An
    // unsupported size such as 4x4 parses to nothing.
    const std::pair<const char*, const char*> names[] = {{"2x2", "2x2"}, {"3X3", "3x3"}, {"Auto", "auto"}};
    for (const auto& [typed, name] : names)
        EXPECT_EQ(layoutName(*parseLayout(typed)), name) << typed;
    EXPECT_FALSE(parseLayout("4x4"));
}

TEST(WallLayout, CellsShareTheAreaAndTheLastTakesTheRest)
{
    // The area is 100 wide, so each of the 3 columns is 33 wide, starting at 10, 43 and 76. The
    // last column runs to 110 and absorbs the leftover pixel. Rows are 50 high, and cells are
    // numbered row by row, so cell 4 is the middle of the bottom row.
    const platform::Rect area{10, 20, 110, 120};  // 100 x 100
    const GridSize grid{3, 2};
    EXPECT_EQ(cellRect(grid, area, 0), (platform::Rect{10, 20, 43, 70}));
    EXPECT_EQ(cellRect(grid, area, 2), (platform::Rect{76, 20, 110, 70}));
    EXPECT_EQ(cellRect(grid, area, 4), (platform::Rect{43, 70, 76, 120}));
    EXPECT_EQ(cellRect(grid, area, 5), (platform::Rect{76, 70, 110, 120}));
}

TEST(WallLayout, ContentFitsItsCellKeepingItsShapeAndNeverGrowsPastTheLimit)
{
    struct Case {
        const char* what;
        int width, height;
        platform::Rect cell;
        double maxScale;
        Placement expected;
    };
    // The expected scale is the smallest of cellWidth/width, cellHeight/height and maxScale, and
    // the content is centred in its cell. Height decides: min(0.5, 1/3) = 1/3 gives a width of
    // 266.67, so left = (400 - 266.67) / 2. Width decides: 0.5 gives 400x300, so top = 100 + 50.
    // Zero-sized content keeps scale 1 at the cell's corner.
    const Case cases[] = {
        {"height decides", 800, 600, {0, 0, 400, 200}, 1.0, {1.0 / 3, 200.0 - 400.0 / 3, 0}},
        {"width decides", 800, 600, {100, 100, 500, 500}, 1.0, {0.5, 100, 150}},
        {"never above full size", 100, 50, {0, 0, 1000, 1000}, 1.0, {1.0, 450, 475}},
        {"a higher limit grows", 100, 50, {0, 0, 1000, 1000}, 2.0, {2.0, 400, 450}},
        {"nothing to fit", 0, 50, {5, 6, 100, 100}, 1.0, {1.0, 5, 6}},
    };
    for (const Case& c : cases) {
        const Placement placement = fitInto(c.width, c.height, c.cell, c.maxScale);
        EXPECT_NEAR(placement.scale, c.expected.scale, 1e-9) << c.what;
        EXPECT_NEAR(placement.left, c.expected.left, 1e-9) << c.what;
        EXPECT_NEAR(placement.top, c.expected.top, 1e-9) << c.what;
    }
}

// ---- command line -------------------------------------------------------------------

TEST(WallOptions, CommandLines)
{
    // parseWallOptions returns a variant of options, help or a usage error. std::get throws,
    // failing the test, if the arguments did not parse to options. Arguments that are not flags
    // become sites, kept in the order given.
    const auto options = std::get<WallOptions>(
        parseWallOptions({"--sites", "/tmp/H264Site.ini", "--layout", "3x3", "2", "10.0.0.5:8016", "--full-screen",
                          "--smoke", "wall.png", "--smoke-timeout", "12"}));
    EXPECT_EQ(options.siteFile, std::filesystem::path("/tmp/H264Site.ini"));
    EXPECT_EQ(options.layout, LayoutKind::ThreeByThree);
    EXPECT_EQ(options.sites,
              (std::vector<SiteReference>{SiteReference::byNumber(2), SiteReference::byAddress("10.0.0.5", 8016)}));
    EXPECT_TRUE(options.fullScreen);
    EXPECT_EQ(options.smokeFile, "wall.png");
    EXPECT_EQ(options.smokeTimeoutSec, 12);

    const auto defaults = std::get<WallOptions>(parseWallOptions({}));
    // With no arguments, every optional setting stays unset and full screen stays off.
    EXPECT_FALSE(defaults.siteFile || defaults.layout || defaults.fullScreen || defaults.smokeFile);
    EXPECT_TRUE(defaults.sites.empty());
    // --help wins even when it follows a site argument.
    EXPECT_TRUE(std::holds_alternative<WallHelp>(parseWallOptions({"2", "--help"})));

    // In order: an unknown layout, flags with no value, a timeout of zero or one with a unit, an
    // unknown flag, site number 0, and a port above 65535.
    const std::vector<std::vector<std::string>> wrong = {
        {"--layout", "4x4"}, {"--layout"}, {"--sites"}, {"--smoke-timeout", "0"}, {"--smoke-timeout", "5s"},
        {"--password", "x"}, {"0"}, {"host:99999"},
    };
    for (const auto& args : wrong)
        EXPECT_TRUE(std::holds_alternative<WallUsageError>(parseWallOptions(args))) << args.front();
}

// ---- what the wall remembers ---------------------------------------------------------

TEST(WallSettings, RemembersLayoutFileAndAddressesInAPrivateFileWithoutPasswords)
{
    TempFolder folder;
    const WallSettings settings(folder / "VordelWall.ini");
    // A settings file that does not exist loads as an empty RememberedWall, not as an error.
    EXPECT_EQ(settings.load(), RememberedWall{}) << "no file: nothing remembered";

    const RememberedWall wall{LayoutKind::TwoByTwo, folder / "H264Site.ini",
                              {SiteReference::byAddress("10.0.0.5", 50000), SiteReference::byAddress("::1", 8016)}};
    ASSERT_TRUE(settings.save(wall));
    EXPECT_EQ(settings.load(), wall);
    struct stat info {};
    ASSERT_EQ(::stat(settings.path().c_str(), &info), 0);
    // The saved file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A plan's sites carry their logins; only addresses and ports reach the file.
    WallPlan plan;
    plan.layout = LayoutKind::Auto;
    plan.sites = {{site(u"10.0.0.7", 50001), 1}};
    ASSERT_TRUE(settings.save(rememberedFrom(plan, folder / "H264Site.ini")));
    const std::string text = readBytes(settings.path());
    EXPECT_EQ(text.find("secret-1234"), std::string::npos);
    EXPECT_EQ(text.find("admin"), std::string::npos);
    // The plan's site number is dropped; only the address and port come back.
    EXPECT_EQ(settings.load().sites, std::vector<SiteReference>{SiteReference::byAddress("10.0.0.7", 50001)});
}

TEST(WallSettings, DamagedEntriesAreLeftOut)
{
    TempFolder folder;
    // LAYOUT=5x5 is not a known layout, so no layout is loaded. SITE1 has a port above 65535 and
    // SITE2 has no address, so both are skipped. Only SITE3 survives.
    platform::test::writeBytes(folder / "VordelWall.ini",
                               "[WALL]\r\nLAYOUT=5x5\r\nNUMBER=4\r\nSITE1=10.0.0.1\r\nPORT1=70000\r\n"
                               "SITE2=\r\nPORT2=50000\r\nSITE3=10.0.0.3\r\nPORT3=50003\r\n");
    const RememberedWall wall = WallSettings(folder / "VordelWall.ini").load();
    EXPECT_FALSE(wall.layout);
    EXPECT_EQ(wall.sites, std::vector<SiteReference>{SiteReference::byAddress("10.0.0.3", 50003)});
}

// ---- which sites the wall shows -------------------------------------------------------

TEST(WallPlan, ChoosesLayoutAndSites)
{
    const std::filesystem::path file = "/sites/H264Site.ini";
    const std::vector<SiteRecord> list = {
        site(u"10.0.0.1", 50000, u"GATE"), site(u"10.0.0. 2", 50000), site(u"DVR.example", 8016),
        site(u"DVR.example", 8017), site(u"10.0.0.5", 50000),
    };
    const RememberedWall lastRun{LayoutKind::ThreeByThree, file,
                                 {SiteReference::byAddress("10.0.0.5", 50000), SiteReference::byAddress("10.0.0.9", 1)}};
    struct Case {
        const char* what;
        WallOptions options;
        RememberedWall lastRun;
        LayoutKind layout;
        std::vector<int> numbers;
        std::size_t notes;
        std::vector<std::string> unknown;
    };
    auto named = [](std::vector<SiteReference> sites, std::optional<LayoutKind> layout = std::nullopt) {
        WallOptions options;
        options.sites = std::move(sites);
        options.layout = layout;
        return options;
    };
    // A remembered layout is kept even when the site file changed, but remembered sites count only
    // for the same file. An address named without a port matches that address at any port, and
    // host names match regardless of case. Names that match nothing go to unknownSites as
    // formatted text, and nothing is shown. When the sites outnumber the cells, the first ones in
    // list order fill the grid, and one note is added.
    const Case cases[] = {
        {"nothing remembered: every site, auto", {}, {}, LayoutKind::Auto, {1, 2, 3, 4, 5}, 0, {}},
        {"the last run's layout and the sites still there", {}, lastRun, LayoutKind::ThreeByThree, {5}, 1, {}},
        {"another site file: every site", {}, RememberedWall{LayoutKind::TwoByTwo, "/other.ini", lastRun.sites},
         LayoutKind::TwoByTwo, {1, 2, 3, 4}, 1, {}},
        {"named sites win, by number and by address",
         named({SiteReference::byNumber(3), SiteReference::byAddress("10.0.0.2"),
                SiteReference::byAddress("dvr.EXAMPLE", 8017)}),
         lastRun, LayoutKind::ThreeByThree, {3, 2, 4}, 0, {}},
        {"a named site that is not there",
         named({SiteReference::byNumber(6), SiteReference::byAddress("10.0.0.1", 1)}, LayoutKind::Auto), lastRun,
         LayoutKind::Auto, {}, 0, {"6", "10.0.0.1:1"}},
        {"more sites than the grid holds", named({}, LayoutKind::TwoByTwo), {}, LayoutKind::TwoByTwo, {1, 2, 3, 4}, 1,
         {}},
    };
    for (const Case& c : cases) {
        const WallPlan plan = planWall(c.options, c.lastRun, file, list);
        EXPECT_EQ(plan.layout, c.layout) << c.what;
        std::vector<int> numbers;
        for (const WallSite& chosen : plan.sites)
            numbers.push_back(chosen.number);
        EXPECT_EQ(numbers, c.numbers) << c.what;
        EXPECT_EQ(plan.notes.size(), c.notes) << c.what;
        EXPECT_EQ(plan.unknownSites, c.unknown) << c.what;
        // The plan's grid always matches its layout and the number of sites it chose.
        EXPECT_EQ(plan.grid, gridFor(c.layout, plan.sites.size())) << c.what;
    }
}

// The plan keeps each record whole, password included, so a cell can log in. The caption is the
// location, two spaces, then address:port, or only address:port when there is no location.
TEST(WallPlan, CellsGetTheSiteAsTheLauncherHandsItOver)
{
    const std::vector<SiteRecord> list = {site(u"192.168. 0.9", 8016, u"LOBBY")};
    const WallPlan plan = planWall({}, {}, "/sites.ini", list);
    ASSERT_EQ(plan.sites.size(), 1u);
    EXPECT_EQ(plan.sites[0].site.address, u"192.168.0.9");
    EXPECT_EQ(plan.sites[0].site.password, u"secret-1234");
    EXPECT_EQ(siteCaption(plan.sites[0]), u"LOBBY  192.168.0.9:8016");
    EXPECT_EQ(siteCaption({site(u"10.0.0.1", 50000), 2}), u"10.0.0.1:50000");
}

// ---- what a cell shows -----------------------------------------------------------------

TEST(WallCellMonitor, FollowsTheViewer)
{
    // The events are negative, so one int can carry either an event or a view state 0, 1 or 2.
    enum Event { Sent = -1, Closed = -2 };
    struct Case {
        const char* what;
        std::vector<std::pair<int, CellState>> steps;  // a view state (0, 1, 2) or an event, then the state shown
    };
    // After a connect is sent, 0 keeps Connecting and 1 is Live. A 2 is Failed before the first
    // Live and Lost after it, and a 0 after Lost is Reconnecting. A 2 with no connect sent is
    // NotConnected. Once closed, no later state or connect changes Closed.
    const Case cases[] = {
        {"connects, is lost, comes back",
         {{Sent, CellState::Connecting}, {0, CellState::Connecting}, {1, CellState::Live}, {2, CellState::Lost},
          {2, CellState::Lost}, {0, CellState::Reconnecting}, {2, CellState::Lost}, {1, CellState::Live}}},
        {"the first attempt fails", {{Sent, CellState::Connecting}, {0, CellState::Connecting}, {2, CellState::Failed}}},
        {"an unusable site never connects", {{2, CellState::NotConnected}, {2, CellState::NotConnected}}},
        {"the operator connects by hand", {{2, CellState::NotConnected}, {0, CellState::Connecting}, {1, CellState::Live}}},
        {"closed stays closed",
         {{Sent, CellState::Connecting}, {1, CellState::Live}, {Closed, CellState::Closed}, {1, CellState::Closed},
          {Sent, CellState::Closed}}},
    };
    for (const Case& c : cases) {
        CellMonitor monitor;
        int index = 0;
        for (const auto& [event, shown] : c.steps) {
            if (event == Sent)
                monitor.connectSent();
            else if (event == Closed)
                monitor.closed();
            else
                monitor.observe(event);
            // The message names the case, the step and the state actually shown, so a failing
            // trace points to its exact step.
            EXPECT_EQ(monitor.state(), shown) << c.what << ", step " << index << " shows "
                                              << cellStateText(monitor.state());
            ++index;
        }
    }
}

} // namespace
} // namespace vordel::wall
