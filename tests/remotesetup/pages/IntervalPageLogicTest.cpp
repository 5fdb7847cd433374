// The interval page's decisions over a worker and a scripted link: what it
// shows for the stored values, the event update time's steps, which rows a
// recorder type gets, and the bytes UPDATE writes into SystemSetup.
#include "WorkerSession.h"

#include "remotesetup/pages/IntervalPageLogic.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

namespace {

using Bytes = std::vector<std::uint8_t>;

// SystemSetup as a recorder might hold it: 3/4/5 s intervals, 60 s event
// update, menu time-out 60 s, buzzers on, a pattern in the bytes no page owns.
Bytes storedSystem()
{
    // All 128 bytes get a repeating non-zero pattern, so any byte the page has no business writing
    // shows up as a difference.
    Bytes bytes(128, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i % 31);
    // Bytes 18, 19 and 20 hold the sequence, PIP and spot intervals in seconds. Byte 21 holds the
    // event update time in tens of seconds, so 6 means 60 s.
    bytes[18] = 3;
    bytes[19] = 4;
    bytes[20] = 5;
    bytes[21] = 6;
    std::fill(bytes.begin() + 22, bytes.begin() + 26, 1);
    // A u16 at offset 30 holds the menu time-out in seconds.
    vordel::putU16(bytes.data() + 30, 60);
    return bytes;
}

struct Shown {
    // timeoutIndex is the position in the page's time-out list. rows says which rows the recorder
    // type gets.
    int sequence, pip, spot, eventUpdate, timeoutIndex;
    IntervalRows rows;
};

struct Written {
    // units is the event update time divided by 10; timeout is in seconds.
    std::uint8_t sequence, pip, spot, units;
    std::uint16_t timeout;
};

struct IntervalCase {
    const char* name;
    std::uint32_t recorderType;
    std::function<void(Bytes&)> store;
    std::function<void(IntervalPageLogic&)> edit;  // the operator's change
    Shown shown;                                   // after the fill
    Written written;                               // by UPDATE
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntervalPage : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalPage, ShowsTheStoredValuesAndWritesWhatItShows)
{
    const IntervalCase& c = GetParam();
    WorkerSession session;
    Bytes stored = storedSystem();
    // The case's store runs over the patterned bytes before they become the scripted section.
    c.store(stored);
    session.script->sections[SECTION_SYSTEM] = stored;
    // The recorder type is set before logIn so the page reads it from the session facts.
    session.sessionFacts.recorderType = c.recorderType;
    session.logIn();
    IntervalPageLogic page(session);
    ASSERT_TRUE(page.fill());

    EXPECT_EQ(page.interval(SwitchingInterval::Sequence), c.shown.sequence);
    EXPECT_EQ(page.interval(SwitchingInterval::Pip), c.shown.pip);
    EXPECT_EQ(page.interval(SwitchingInterval::Spot), c.shown.spot);
    EXPECT_EQ(page.eventUpdateShown(), c.shown.eventUpdate);
    EXPECT_EQ(page.timeoutIndex(), c.shown.timeoutIndex);
    EXPECT_EQ(page.rows(), c.shown.rows);
    // Even when the fill has had to hold stored values inside their ranges, UPDATE stays off until
    // an edit.
    EXPECT_FALSE(page.updateAllowed());

    c.edit(page);
    // userChanged follows every edit, as it would after an operator's change, before UPDATE is
    // tried.
    page.userChanged();
    ASSERT_EQ(page.update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), 1u);
    const Bytes& sent = session.script->writes[0].data;
    ASSERT_EQ(sent.size(), 128u);
    // Only bytes 18 to 21 and 30 to 31 may differ from what was stored. The pattern bytes must
    // come back as they were.
    Bytes expected = stored;
    expected[18] = c.written.sequence;
    expected[19] = c.written.pip;
    expected[20] = c.written.spot;
    expected[21] = c.written.units;
    vordel::putU16(expected.data() + 30, c.written.timeout);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(session.script->sentOfType(PACKET_APPLY).size(), 1u);
}

auto setByte(std::size_t at, std::uint8_t value)
{
    return [=](Bytes& b) { b[at] = value; };
}

auto setTimeout(std::uint16_t seconds)
{
    return [=](Bytes& b) { vordel::putU16(b.data() + 30, seconds); };
}

void noChange(Bytes&) {}

// The cases fix the time-out list. 180 s is index 3, index 4 is 300 s, 60 s is index 2, and an
// unlisted 120 s shows as index 0 and is written as 10 s. Stored 0 and 150 show as 1 and 99. A
// units byte of 0 shows 10 s and 200 shows 990 s. In the type-one case, 60 + 1 = 61 s becomes 70
// s, written as units 7.
INSTANTIATE_TEST_SUITE_P(
    Table, IntervalPage,
    ::testing::Values(
        IntervalCase{"TimeoutOf120ShowsTenSecondsAndIsWrittenAsTen", 2, setTimeout(120),
                     [](auto& p) { p.setInterval(SwitchingInterval::Sequence, 8); },
                     {3, 4, 5, 60, 0, IntervalRows::MenuTimeout}, {8, 4, 5, 6, 10}},
        IntervalCase{"ListedTimeoutPicked", 3, setTimeout(180), [](auto& p) { p.setTimeoutIndex(4); },
                     {3, 4, 5, 60, 3, IntervalRows::MenuTimeout}, {3, 4, 5, 6, 300}},
        IntervalCase{"TypeOneHidesTheTimeoutAndStillWritesItsSelection", 1, setTimeout(120),
                     [](auto& p) { p.eventUpdateEdited(p.eventUpdateShown() + 1); },
                     {3, 4, 5, 60, 0, IntervalRows::EventUpdate}, {3, 4, 5, 7, 10}},
        IntervalCase{"TypeFiveShowsTheEventRows", 5, noChange,
                     [](auto& p) { p.setInterval(SwitchingInterval::Spot, 99); },
                     {3, 4, 5, 60, 2, IntervalRows::EventUpdate}, {3, 4, 99, 6, 60}},
        IntervalCase{"IntervalsOutsideOneTo99ShowAndGoBackHeld", 4,
                     [](auto& b) { b[18] = 0; b[19] = 150; b[21] = 0; },
                     [](auto& p) { p.setInterval(SwitchingInterval::Pip, 100); },
                     {1, 99, 5, 10, 2, IntervalRows::MenuTimeout}, {1, 99, 5, 1, 60}},
        IntervalCase{"UnitsAbove99ShowAs990", 6, setByte(21, 200), [](auto& p) { p.eventUpdateEdited(989); },
                     {3, 4, 5, 990, 2, IntervalRows::MenuTimeout}, {3, 4, 5, 98, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    std::uint8_t units;  // stored
    int typed;           // what the edit shows after the spin moved
    int shown;           // what the page puts back into the edit
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntervalEventUpdateStep : public ::testing::TestWithParam<StepCase> {};

// In the table, a typed value 1 away from the shown time moves it 10 s and one 10 away moves it 50
// s, and the result stays in 10..990. For example, BigRise shows 100 s; typing 110 gives back 150.
TEST_P(IntervalEventUpdateStep, KeepsTheTimeOnTensOfSeconds)
{
    const StepCase& c = GetParam();
    WorkerSession session;
    session.script->sections[SECTION_SYSTEM] = storedSystem();
    session.script->sections[SECTION_SYSTEM][21] = c.units;
    session.logIn();
    IntervalPageLogic page(session);
    ASSERT_TRUE(page.fill());
    EXPECT_EQ(page.eventUpdateEdited(c.typed), c.shown);
    EXPECT_EQ(page.eventUpdateShown(), c.shown);
    // The stored units are always the shown seconds divided by 10, e.g. 150 s gives 15.
    EXPECT_EQ(page.working().eventUpdateUnits(), c.shown / 10);
}

INSTANTIATE_TEST_SUITE_P(Table, IntervalEventUpdateStep,
                         ::testing::Values(StepCase{"OneUp", 6, 61, 70}, StepCase{"OneDown", 6, 59, 50},
                                           StepCase{"TopCannotRise", 99, 991, 990},
                                           StepCase{"TopOneDown", 99, 989, 980},
                                           StepCase{"BottomCannotFall", 1, 9, 10},
                                           StepCase{"BigRise", 10, 110, 150}, StepCase{"BigRiseAt93", 93, 940, 980},
                                           StepCase{"BigRiseAt94Tops", 94, 950, 990},
                                           StepCase{"BigFall", 20, 190, 150}, StepCase{"BigFallAt7", 7, 60, 20},
                                           StepCase{"BigFallAt6Bottoms", 6, 50, 10},
                                           StepCase{"SameValueNoStep", 6, 60, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
