/*
 * Drives the remote setup date/time page model against the recorder simulator through the real
 * link library. Each test logs in with CWork, reads the menu and the date/time section, and fills
 * a DateTimePageModel through a CWorkDateTimeSession. The page's clock loop runs on a ManualPacer,
 * so it only moves on when the test calls tick(). The simulator's clock is fixed at 2024-07-01
 * 12:00 UTC, which makes every picker value predictable. SetUp starts the link library before the
 * simulator; TearDown drops the model, then the CWork, then stops the simulator and finally
 * uninitializes the library.
 */
#include "remotesetup/datetime/CWorkDateTimeSession.h"
#include "remotesetup/datetime/DateTimePageModel.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/session/NsmgSetupLink.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"
#include "tests/remotesetup/RecorderMenu.h"
#include "tests/remotesetup/datetime/DateTimeTestDoubles.h"

#include "common/ByteWriter.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"
#include "dvrsim/ZoneTable.h"
#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace vordel::remotesetup;

namespace {

constexpr auto kWait = std::chrono::seconds(15);
constexpr std::uint32_t kDateTimeSection = 17;
// Zone table rows: 15 reads back with a -300 minute bias, and 76 with 600.
constexpr std::size_t kEastern = 15;
constexpr std::size_t kSydney = 76;

// The date/time page's logic against the recorder simulator over the real
// link: the clock thread asks for the recorder's clock, the operator picks a
// zone and a time, UPDATE writes the section and sets the clock.
class DateTimePageE2e : public ::testing::Test {
public:
    void SetUp() override
    {
        NSMGAPI_Initialize();
        mainWindow.setHandler([](const platform::Message&) { return platform::LResult{0}; });
        dvrsim::SimulatorOptions options;
        options.bindAddress = "127.0.0.1";
        options.port = 0;
        options.video = false;
        options.zoneIndex = kEastern;
        // Fixed at 2024-07-01 12:00 UTC, so Eastern daylight time (UTC−4) shows 08:00, and Sydney
        // winter (UTC+10) shows 22:00.
        options.clockSource = [] { return std::chrono::sys_days(std::chrono::year(2024) / 7 / 1) + std::chrono::hours(12); };
        sim = std::make_unique<dvrsim::Simulator>(options);
        ASSERT_TRUE(sim->start()) << sim->lastError();
    }

    void TearDown() override
    {
        model.reset();
        work.reset();
        sim->stop();
        NSMGAPI_Uninitialize();
    }

    bool pumpUntil(const std::function<bool()>& done) { return window.pumpUntil(done, kWait); }

    // Logs in, reads the menu and gives the page its section.
    DateTimePageData login()
    {
        CWorkConfig config;
        // No real sleeps and no trace output inside CWork.
        config.pause = [](std::chrono::milliseconds) {};
        config.trace = [](std::string_view) {};
        work = std::make_unique<CWork>(window, &mainWindow, SessionRecord("127.0.0.1", sim->port(), "admin", "1234"),
                                       std::make_unique<NsmgSetupLink>(), config);
        DateTimePageData page;
        // EXPECT rather than ASSERT, because this helper returns a value; a failed login still
        // returns a page, and the test's own checks then fail.
        EXPECT_NE(work->connect(), 0);
        EXPECT_TRUE(pumpUntil([&] { return work->menuReady(); }));
        EXPECT_EQ(work->readMenuInformation(), 10);
        EXPECT_EQ(work->readDateTime(page), 1);
        return page;
    }

    std::vector<std::uint8_t> storedSection() { return test::storedSection(*sim, kDateTimeSection); }

    std::unique_ptr<dvrsim::Simulator> sim;
    platform::TestWindow window;
    platform::TestWindow mainWindow;
    std::unique_ptr<CWork> work;
    std::shared_ptr<vordel::remotesetup::testing::ManualPacer> pacer =
        std::make_shared<vordel::remotesetup::testing::ManualPacer>();
    std::unique_ptr<DateTimePageModel> model;
};

TEST_F(DateTimePageE2e, UpdateStoresTheZoneAndSetsTheRecordersClock)
{
    const DateTimePageData page = login();
    EXPECT_EQ(page.zoneIndex(), kEastern);
    EXPECT_EQ(page.biasMinutes(), -300);
    EXPECT_EQ(page.daylightSaving(), 1);

    CWorkDateTimeSession session(*work);
    model = std::make_unique<DateTimePageModel>(nullptr, DateTimePageParts{{}, pacer, {}});
    model->fill(page, &session);
    // The clock thread has parked once on the pacer, with its request for the recorder's clock
    // already out; after the answer is known, one tick lets it set the picker.
    ASSERT_TRUE(pacer->awaitWaits(1));  // the clock request is out
    ASSERT_TRUE(pumpUntil([&] { return work->recorderTime().known(); }));
    ASSERT_TRUE(pacer->tick());
    EXPECT_EQ(model->state().picker, (CalendarTime{2024, 7, 1, 8, 0, 0}));  // Eastern daylight time

    model->zoneChosen(kSydney);
    EXPECT_EQ(model->state().picker, (CalendarTime{2024, 7, 1, 22, 0, 0}));  // Sydney winter
    // 25 Dec 09:00 in Sydney summer (UTC+11) is 24 Dec 22:00 UTC, which is what the recorder's
    // clock must show below.
    model->pickerChanged({2024, 12, 25, 9, 0, 0});                          // Sydney summer
    const std::vector<std::uint8_t> before = storedSection();
    EXPECT_EQ(model->update(), 1);

    const auto recorderClockIs = [&](int day, int hour) {
        const vordel::DvrTime now = sim->recorder()->clock().now();
        return now.year == 2024 && now.month == 12 && now.day == day && now.hour == hour && now.minute == 0;
    };
    ASSERT_TRUE(pumpUntil([&] { return storedSection() != before && recorderClockIs(24, 22); }));
    std::vector<std::uint8_t> expected = before;
    // The bias goes as a u32 at offset 1, zone index 76 at byte 5 and daylight 1 at byte 6; every
    // other byte stays as it was before.
    vordel::putU32(expected.data() + 1, 600);
    expected[5] = kSydney;
    expected[6] = 1;
    EXPECT_EQ(storedSection(), expected);
    // The recorder's own table gives the zone's rule to the viewers.
    const dvrsim::TimeZoneSetting zone = sim->recorder()->timeZone();
    EXPECT_EQ(zone.zoneMinutes, 600);
    EXPECT_TRUE(zone.dstEnabled);
    ASSERT_TRUE(zone.rule.has_value());
    EXPECT_EQ(zone.rule->daylightRule(), *TimeZoneTable::row(kSydney)->rule);

    // The session closes: the clock stops, and the next session shows the new values.
    model->stopClock();
    // After stopClock() the pacer must not report any abandoned wait.
    EXPECT_EQ(pacer->abandoned(), 0);
    work->close();
    work.reset();
    // A fresh CWork reads back the stored zone and bias.
    const DateTimePageData again = login();
    EXPECT_EQ(again.zoneIndex(), kSydney);
    EXPECT_EQ(again.biasMinutes(), 600);
}

} // namespace
