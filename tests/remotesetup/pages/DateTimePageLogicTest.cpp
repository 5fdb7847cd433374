// The date/time page on the page contract over a worker and a scripted link:
// fill hands the section to the model and starts the clock against the
// worker, UPDATE writes the zone and sets the clock, the recorder's answer
// decides what the page says, and the clock stops before the worker goes.
#include "WorkerSession.h"

#include "remotesetup/pages/DateTimePageLogic.h"
#include "tests/remotesetup/datetime/DateTimeTestDoubles.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;
using vordel::remotesetup::testing::ManualPacer;

namespace {

constexpr std::uint8_t kEastern = 15;
constexpr std::uint8_t kSydney = 76;

std::vector<std::uint8_t> timeReply(int year, int month, int day, int hour)
{
    vordel::ByteWriter writer(28);
    writer.u32(0, static_cast<std::uint32_t>(year)).u32(4, static_cast<std::uint32_t>(month));
    writer.u32(8, static_cast<std::uint32_t>(day)).u32(12, static_cast<std::uint32_t>(hour));
    return writer.take();
}

std::uint32_t modeOf(const vordel::remotesetup::test::FakeSetupLink::Packet& packet)
{
    return vordel::getU32(packet.payload.data());
}

class DateTimePageLogicTest : public ::testing::Test {
public:
    void SetUp() override
    {
        auto& section = session.script->sections[SECTION_DATE_TIME];
        section[0] = 0x5A;  // carried
        vordel::putU32(&section[1], static_cast<std::uint32_t>(-300));
        section[5] = kEastern;
        section[6] = 1;
        section[20] = 0x77;  // carried
    }

    std::unique_ptr<DateTimePageLogic> open()
    {
        session.logIn();
        auto page = std::make_unique<DateTimePageLogic>(
            session, nullptr, DateTimePageParts{[] { return CalendarTime{2024, 1, 15, 9, 0, 0}; }, pacer, {}});
        return page;
    }

    // The recorder answers the clock request on the worker's window.
    void recorderAnswersClock()
    {
        vordel::remotesetup::test::postPacket(session.window, PACKET_TIME, timeReply(2024, 7, 1, 12));
        session.window.pump();
    }

    WorkerSession session;
    std::shared_ptr<ManualPacer> pacer = std::make_shared<ManualPacer>();
};

TEST_F(DateTimePageLogicTest, UpdateWritesTheZoneSetsTheClockAndWaitsForTheRecorder)
{
    auto page = open();
    ASSERT_TRUE(page->fill());
    EXPECT_TRUE(page->model().clockRunning());
    EXPECT_EQ(page->model().state().zoneIndex, kEastern);
    EXPECT_TRUE(page->model().state().daylightSaving);
    ASSERT_TRUE(pacer->awaitWaits(1));  // the clock thread asked for the recorder's clock
    const auto asked = session.script->sentOfType(PACKET_TIME);
    ASSERT_EQ(asked.size(), std::size_t{1});
    EXPECT_EQ(modeOf(asked[0]), 1u);

    recorderAnswersClock();
    ASSERT_TRUE(pacer->tick());
    EXPECT_EQ(page->model().state().picker, (CalendarTime{2024, 7, 1, 8, 0, 0}));  // Eastern daylight time

    page->model().zoneChosen(kSydney);
    page->userChanged();
    EXPECT_TRUE(page->updateAllowed());
    EXPECT_EQ(page->update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), std::size_t{1});
    std::vector<std::uint8_t> expected = session.script->sections[SECTION_DATE_TIME];
    vordel::putU32(&expected[1], 600);
    expected[5] = kSydney;
    EXPECT_EQ(session.script->writes[0].data, expected);
    const auto set = session.script->sentOfType(PACKET_TIME);
    ASSERT_EQ(set.size(), std::size_t{2});
    EXPECT_EQ(modeOf(set[1]), 0u);
    EXPECT_EQ(page->model().state().picker.hour, 22);        // Sydney in winter...
    EXPECT_EQ(vordel::getU32(&set[1].payload[16]), 12u);  // ...is 12:00 base time

    session.answer(1);
    EXPECT_EQ(page->result(), PageResult::Complete);

    page->userChanged();
    page->update();
    session.answer(0);
    EXPECT_EQ(page->result(), PageResult::Refused);
}

TEST_F(DateTimePageLogicTest, TheClockStopsBeforeTheWorkerGoes)
{
    auto page = open();
    ASSERT_TRUE(page->fill());
    ASSERT_TRUE(pacer->awaitWaits(1));
    page->stopClock();
    page->sessionEnded();
    EXPECT_FALSE(page->model().clockRunning());
    session.end();
    EXPECT_EQ(pacer->abandoned(), 0);
    page->userChanged();
    EXPECT_FALSE(page->updateAllowed());

    // The next session's fill starts a new clock against the new worker.
    session.logIn();
    ASSERT_TRUE(page->fill());
    EXPECT_TRUE(page->model().clockRunning());
    page->stopClock();
}

TEST_F(DateTimePageLogicTest, ASectionThatDidNotArriveWholeStartsNoClock)
{
    session.script->readLengthBySection[SECTION_DATE_TIME] = 20;
    auto page = open();
    EXPECT_FALSE(page->fill());
    EXPECT_EQ(page->result(), PageResult::NoData);
    EXPECT_FALSE(page->model().clockRunning());
    page->userChanged();
    EXPECT_EQ(page->update(), PageResult::NoData);
    EXPECT_TRUE(session.script->writes.empty());
    EXPECT_TRUE(session.script->sentOfType(PACKET_TIME).empty());
}

} // namespace
