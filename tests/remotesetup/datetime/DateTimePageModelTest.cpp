/*
 * Drives the date/time page model with a ManualPacer in place of its clock event, a
 * FakeDateTimeSession that records writes and clock requests, and a PC clock frozen at kPcTime.
 * `fill` starts a clock thread that sends a Query request, polls the session every 100 ms until
 * the recorder's time arrives, then ticks once a second; each `tick()` lets one wait end and
 * returns once the thread waits again, so every step is observed in a fixed order. Events arrive
 * on the clock thread and are kept under a mutex. The tests cover the conversions for zone and
 * daylight changes, range limits on edits, what `update` writes and sends, stopping the thread,
 * and the note from the local time database.
 */
#include "remotesetup/datetime/DateTimePageModel.h"
#include "tests/common/recordertime/RecorderTimeTestSupport.h"
#include "tests/remotesetup/datetime/DateTimeTestDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vordel::remotesetup {
namespace {

using namespace std::chrono_literals;
using testing::FakeDateTimeSession;
using testing::ManualPacer;

// Row indices into TimeZoneTable: Tokyo has no daylight rule, and Sydney's row is the one
// indexForBias(600) returns.
constexpr std::size_t kEastern = 15;
constexpr std::size_t kTokyo = 72;
constexpr std::size_t kSydney = 76;
// The frozen PC clock; the first Query request carries this same time.
const CalendarTime kPcTime{2024, 1, 15, 9, 0, 0};

// Every byte starts as 0xA0 + its offset (byte 3 is 0xA3) before zone, bias and daylight flag are
// set, so a comparison of whole pages shows any byte the model changed.
DateTimePageData pageFor(std::uint8_t zone, bool daylightSaving)
{
    DateTimePageData page;
    // Carried bytes the page must leave alone.
    for (std::size_t i = 0; i < page.bytes().size(); ++i)
        page.bytes()[i] = static_cast<std::uint8_t>(0xA0 + i);
    page.setZoneIndex(zone);
    page.setBiasMinutes(TimeZoneTable::row(zone)->biasMinutes);
    page.setDaylightSaving(daylightSaving ? 1 : 0);
    return page;
}

// The page with a hand-ticked clock, a recording session and a fixed PC clock.
class DateTimePage : public ::testing::Test {
public:
    // The model reports events through `record`, reads the PC clock from a lambda that always
    // returns kPcTime, and waits on the shared pacer.
    DateTimePage()
        : pacer(std::make_shared<ManualPacer>()),
          model([this](DateTimePageEvent e) { record(e); }, DateTimePageParts{[] { return kPcTime; }, pacer, {}})
    {
    }

    // Fills the page and lets the clock thread find the recorder's answer.
    void fillWithReply(std::uint8_t zone, bool daylightSaving, const SetupTime& reply)
    {
        // The reply is set before `fill`, so the first wait's timeout is enough for the thread to
        // read it.
        session.setReply(reply);
        model.fill(pageFor(zone, daylightSaving), &session);
        ASSERT_TRUE(pacer->awaitWaits(1));
        // After this tick the thread has read the reply and begun its first one-second wait, so
        // the state can be checked without racing it.
        ASSERT_TRUE(pacer->tick());  // the reply is read; the thread now ticks seconds
        ASSERT_TRUE(model.state().recorderTimeKnown);
    }

    std::vector<DateTimePageEvent> events() const
    {
        // Copies under the lock because the clock thread may be appending at the same time.
        std::lock_guard lock(m_eventsMutex);
        return m_events;
    }

    std::shared_ptr<ManualPacer> pacer;
    FakeDateTimeSession session;
    DateTimePageModel model;

private:
    void record(DateTimePageEvent e)
    {
        std::lock_guard lock(m_eventsMutex);
        m_events.push_back(e);
    }

    mutable std::mutex m_eventsMutex;
    std::vector<DateTimePageEvent> m_events;  // guarded by m_eventsMutex
};

TEST_F(DateTimePage, ClockAsksPollsThenTicksOncePerSecond)
{
    model.fill(pageFor(kEastern, true), &session);
    ASSERT_TRUE(pacer->awaitWaits(1));
    // The PC clock is shown as "[yyyy/mm/dd] [hh:mm:ss]".
    EXPECT_EQ(model.state().pcClock, "[2024/01/15] [09:00:00]");
    ASSERT_EQ(session.requests().size(), 1u);
    EXPECT_EQ(session.requests()[0].first, TimeRequestMode::Query);
    EXPECT_EQ(session.requests()[0].second, (SetupTime{2024, 1, 15, 9, 0, 0}));

    // No answer yet: the thread keeps polling and the picker is not filled.
    const CalendarTime before = model.state().picker;
    // Two timeouts with the empty reply: the thread polls again each time and leaves the picker as
    // it was.
    ASSERT_TRUE(pacer->tick());
    ASSERT_TRUE(pacer->tick());
    EXPECT_FALSE(model.state().recorderTimeKnown);
    EXPECT_EQ(model.state().picker, before);
    EXPECT_EQ(model.state().pcClock, "[2024/01/15] [09:00:00]");

    session.setReply({2024, 7, 1, 12, 0, 0});
    ASSERT_TRUE(pacer->tick());
    EXPECT_TRUE(model.state().recorderTimeKnown);
    // Base 12:00 in Eastern with daylight saving in July: -5 hours plus 1 gives 08:00.
    EXPECT_EQ(model.state().picker, (CalendarTime{2024, 7, 1, 8, 0, 0}));  // Eastern daylight time
    ASSERT_TRUE(pacer->tick());
    ASSERT_TRUE(pacer->tick());
    EXPECT_EQ(model.state().picker, (CalendarTime{2024, 7, 1, 8, 0, 2}));
    // The PC clock moves with the same ticks, two seconds past kPcTime.
    EXPECT_EQ(model.state().pcClock, "[2024/01/15] [09:00:02]");

    // Three 100 ms polls (after fill and after the two empty ticks), then one-second waits: one
    // after the reply and one after each of the two later ticks.
    EXPECT_THAT(pacer->waits(), ::testing::ElementsAre(100ms, 100ms, 100ms, 1000ms, 1000ms, 1000ms));
    EXPECT_THAT(events(), ::testing::ElementsAre(DateTimePageEvent::PcClockShown, DateTimePageEvent::RecorderTimeShown,
                                                 DateTimePageEvent::Ticked, DateTimePageEvent::Ticked));
    // Clock ticks alone never mark the page modified.
    EXPECT_FALSE(model.state().modified);
}

// The session closes while the thread waits; the waits never time out on
// their own, so the thread can only end because the stop woke it.
TEST_F(DateTimePage, StopEndsTheClockThreadWhileItWaits)
{
    // The stop is tried at both moments a wait can happen: while polling for the reply and while
    // ticking seconds.
    struct Moment {
        const char* name;
        bool replied;
    };
    for (const Moment moment : {Moment{"polling for the reply", false}, Moment{"ticking", true}}) {
        // An empty SetupTime keeps the thread polling; a real one lets it reach the ticking phase.
        session.setReply(moment.replied ? SetupTime{2024, 7, 1, 12, 0, 0} : SetupTime{});
        // The pacer is shared across rounds, so the awaited count is taken relative to the waits
        // already made.
        const std::size_t waitsBefore = pacer->waits().size();
        model.fill(pageFor(kEastern, true), &session);
        ASSERT_TRUE(pacer->awaitWaits(waitsBefore + 1));
        if (moment.replied) {
            ASSERT_TRUE(pacer->tick());
        }
        ASSERT_TRUE(model.clockRunning());
        model.stopClock();
        EXPECT_FALSE(model.clockRunning()) << moment.name;
        // No abandoned wait means the thread woke from the stop signal rather than from the
        // pacer's five-second safety timeout.
        EXPECT_EQ(pacer->abandoned(), 0) << moment.name;
    }
    // A new fill starts a new thread despite the stop before.
    model.fill(pageFor(kEastern, true), &session);
    EXPECT_TRUE(pacer->awaitWaits(pacer->waits().size() + 1));
    EXPECT_TRUE(model.clockRunning());
}

TEST_F(DateTimePage, ZoneAndDaylightSavingConvertTheRecordersTimeAgain)
{
    // Base midnight on January 15th in Eastern: daylight saving is off in January, so -5 hours
    // gives 19:00 the day before.
    fillWithReply(kEastern, true, {2024, 1, 15, 0, 0, 0});
    EXPECT_EQ(model.state().picker, (CalendarTime{2024, 1, 14, 19, 0, 0}));
    EXPECT_TRUE(model.state().daylightBoxEnabled);

    model.zoneChosen(kSydney);
    DateTimePageState s = model.state();
    EXPECT_EQ(s.picker, (CalendarTime{2024, 1, 15, 11, 0, 0}));  // January is summer in Sydney
    EXPECT_TRUE(s.modified);
    EXPECT_EQ(s.zoneIndex, kSydney);

    model.daylightSavingClicked(false);
    // Without daylight saving Sydney is +10, so the same base time shows 10:00 instead of 11:00.
    EXPECT_EQ(model.state().picker, (CalendarTime{2024, 1, 15, 10, 0, 0}));

    model.zoneChosen(kTokyo);
    s = model.state();
    EXPECT_EQ(s.picker, (CalendarTime{2024, 1, 15, 9, 0, 0}));
    // Tokyo has no daylight rule, so +9 gives 09:00 and the daylight box is disabled.
    EXPECT_FALSE(s.daylightBoxEnabled);

    // Index 85 is one past the table's last row (84).
    model.zoneChosen(85);  // past the list: ignored
    EXPECT_EQ(model.state().zoneIndex, kTokyo);
}

TEST_F(DateTimePage, EditsMoveThePickerWithinItsRange)
{
    // Tokyo +9 turns base 01:02:03 into 10:02:03 on the same day.
    fillWithReply(kTokyo, false, {2024, 3, 30, 1, 2, 3});  // shown 2024-03-30 10:02:03
    struct Edit {
        const char* name;
        std::function<void(DateTimePageModel&)> apply;
        CalendarTime picker;
    };
    // Each edit applies to the picker left by the one before: a shorter month or a non-leap year
    // cuts the day to the month's last; years at or below 1900 and months outside 1 to 12 are
    // ignored; other years and picker values are brought back into 2000 to 2099; a calendar day
    // keeps the time and must exist in the month.
    const std::vector<Edit> edits = {
        {"month cuts the day", [](auto& m) { m.monthChosen(2); }, {2024, 2, 29, 10, 2, 3}},
        {"year cuts February 29th", [](auto& m) { m.yearChanged(2025); }, {2025, 2, 28, 10, 2, 3}},
        {"year up to 1900 ignored", [](auto& m) { m.yearChanged(1900); }, {2025, 2, 28, 10, 2, 3}},
        {"year past the range", [](auto& m) { m.yearChanged(2105); }, {2099, 2, 28, 10, 2, 3}},
        {"month out of range ignored", [](auto& m) { m.monthChosen(13); }, {2099, 2, 28, 10, 2, 3}},
        {"picker year put back", [](auto& m) { m.pickerChanged({2105, 6, 1, 8, 0, 0}); }, {2099, 6, 1, 8, 0, 0}},
        {"picker year before the range", [](auto& m) { m.pickerChanged({1999, 6, 1, 8, 0, 0}); }, {2000, 6, 1, 8, 0, 0}},
        {"calendar day keeps the time", [](auto& m) { m.calendarDayClicked(30); }, {2000, 6, 30, 8, 0, 0}},
        {"calendar day past the month ignored", [](auto& m) { m.calendarDayClicked(31); }, {2000, 6, 30, 8, 0, 0}},
    };
    for (const Edit& edit : edits) {
        edit.apply(model);
        EXPECT_EQ(model.state().picker, edit.picker) << edit.name;
        // Once set, `modified` stays true, even after an ignored edit.
        EXPECT_TRUE(model.state().modified) << edit.name;
    }
}

TEST_F(DateTimePage, UpdateWritesTheZoneAndSetsTheClockToTheBaseTime)
{
    fillWithReply(kEastern, true, {2024, 7, 1, 12, 0, 0});
    model.zoneChosen(kSydney);
    // Sydney in December is UT+11, so 09:00 on the 25th is base 22:00 on the 24th.
    model.pickerChanged({2024, 12, 25, 9, 0, 0});  // Sydney daylight time, UT+11
    ASSERT_TRUE(model.state().modified);

    // Returns the fake session's result for the write.
    EXPECT_EQ(model.update(), 1);
    ASSERT_EQ(session.writes().size(), 1u);
    // The written page is the filled one with only zone and bias changed: the carried bytes and
    // the daylight flag (1) stay as they were.
    DateTimePageData expected = pageFor(kEastern, true);
    expected.setZoneIndex(kSydney);
    expected.setBiasMinutes(600);
    EXPECT_EQ(session.writes()[0], expected);
    EXPECT_EQ(model.pageData(), expected);
    ASSERT_EQ(session.requests().size(), 2u);
    EXPECT_EQ(session.requests()[1].first, TimeRequestMode::Set);
    // The Set request carries the base time, not the shown one.
    EXPECT_EQ(session.requests()[1].second, (SetupTime{2024, 12, 24, 22, 0, 0}));
    EXPECT_FALSE(model.state().modified);

    // The clock runs on from the time set.
    ASSERT_TRUE(pacer->tick());
    model.daylightSavingClicked(true);
    EXPECT_EQ(model.state().picker, (CalendarTime{2024, 12, 25, 9, 0, 1}));
}

TEST_F(DateTimePage, RecorderIndexPastTheTableSelectsTheZoneOfItsBias)
{
    DateTimePageData page = pageFor(kSydney, true);
    // Index 200 is past the table, so the model falls back on the stored bias of 600 minutes,
    // which selects Sydney.
    page.setZoneIndex(200);
    model.fill(page, &session);
    EXPECT_EQ(model.state().zoneIndex, kSydney);
    EXPECT_TRUE(model.state().daylightSaving);
}

TEST_F(DateTimePage, NoteWhenTheRuleDiffersFromTheLocalTimeDatabase)
{
    // Row 83 is Auckland, whose rule differs from the local database by 168 hours in 2024, the
    // year of the reply.
    fillWithReply(83, true, {2024, 7, 1, 0, 0, 0});  // Auckland
    EXPECT_EQ(model.state().tzDatabaseNote,
              "This recorder's rule for Pacific/Auckland differs from the local time database in 2024: 168 hours");
    model.zoneChosen(kSydney);
    // Sydney's rule matches the database, so choosing it clears the note.
    EXPECT_EQ(model.state().tzDatabaseNote, "");
}

} // namespace
} // namespace vordel::remotesetup
