// The setup window's session control over the real link library against the
// recorder simulator in-process (no widgets, so it runs in the sanitizer
// tree too): CONNECT to the pages and back, and the faults a recorder shows.
#include "SetupControlE2e.h"

#include "remotesetup/window/SetupTexts.h"

using namespace vordel::remotesetup;

namespace {

using SetupWindowE2e = vordel::remotesetup::test::SetupControlE2e;

// Against an 8-channel recorder: the first CONNECT builds and fills the pages once and shows no
// box; after DISCONNECT, a second CONNECT fills them again without building them again (builds
// stays 1, fills becomes 2).
TEST_F(SetupWindowE2e, ConnectShowsTheMenuAndDisconnectAndConnectAgainWork)
{
    options.channels = 8;
    start();
    ASSERT_TRUE(connectToPages());
    EXPECT_EQ(ui.builds, 1);
    EXPECT_EQ(ui.fills, 1);
    EXPECT_EQ(ui.switches, kPanelDisconnectOnly);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(control->facts().cameraCount, 8u);
    ASSERT_NE(control->loggedInWorker(), nullptr);
    EXPECT_TRUE(control->loggedInWorker()->menuInformation().loaded(SECTION_SCHEDULE));

    control->disconnectPressed();
    EXPECT_EQ(ui.switches, kPanelIdle);
    EXPECT_TRUE(ui.messagePanelShown);
    // The simulator must have let go of the old connection before the second CONNECT.
    ASSERT_TRUE(pumpUntil([&] { return sim->connectionCount() == 0; }));

    ASSERT_TRUE(connectToPages());
    EXPECT_EQ(ui.builds, 1);
    EXPECT_EQ(ui.fills, 2);
}

// One row of the table: the test name, the simulator option it changes, and the text of the single
// box expected.
struct Fault {
    const char* name;
    std::function<void(dvrsim::SimulatorOptions&)> set;
    std::u16string box;
};

// Lets gtest print a row by its name.
void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.name;
}

class SetupWindowE2eFault : public SetupWindowE2e, public ::testing::WithParamInterface<Fault> {};

TEST_P(SetupWindowE2eFault, TheWindowSaysSoAndConnectWorksAgain)
{
    // The fault goes into `options` before start(), which builds the simulator from them.
    GetParam().set(options);
    start();
    ASSERT_TRUE(control->connectPressed());
    // Waits for the box and for the worker to be gone, so the failed session has ended before the
    // checks.
    ASSERT_TRUE(pumpUntil([&] { return !ui.boxes.empty() && control->worker() == nullptr; }));
    EXPECT_EQ(ui.boxes.front().text, GetParam().box);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.builds, 0);
    EXPECT_EQ(ui.switches, kPanelIdle);
    // A failed connection neither stores nor refuses any menu write.
    EXPECT_EQ(sim->stats().menuWritesStored + sim->stats().menuWritesRefused, 0u);

    // The control is still usable after the fault: CONNECT is accepted and the window is
    // connecting again.
    EXPECT_TRUE(control->connectPressed());
    EXPECT_EQ(control->state(), SetupWindowState::Connecting);
}

// A short or oversized section makes the box name that section's number, so setting section 4's
// size gives the incomplete-menu text followed by " 4".
INSTANTIATE_TEST_SUITE_P(
    Table, SetupWindowE2eFault,
    ::testing::Values(
        Fault{"ShortSection", [](dvrsim::SimulatorOptions& o) { o.menuSectionBytes[4] = 100; },
              std::u16string(texts::kIncompleteMenu) + u" 4"},
        Fault{"OversizedSection", [](dvrsim::SimulatorOptions& o) { o.menuSectionBytes[17] = 25; },
              std::u16string(texts::kIncompleteMenu) + u" 17"},
        Fault{"DroppedMidRead", [](dvrsim::SimulatorOptions& o) { o.dropInMenuAfter = 5; }, u"Connetion Error"},
        Fault{"LoginRefused", [](dvrsim::SimulatorOptions& o) { o.refuseLoginCode = 2; }, u"Connetion Error"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
