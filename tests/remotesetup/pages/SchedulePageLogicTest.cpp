// The record schedule page without widgets: the brush boxes by recorder
// type, the cell colours and legend, the grid's block selection, and the
// page over a worker: groups, painting, UPDATE's section image.
#include "FactsSession.h"
#include "WorkerSession.h"

#include "remotesetup/pages/ScheduleBrush.h"
#include "remotesetup/pages/ScheduleColours.h"
#include "remotesetup/pages/SchedulePageLogic.h"
#include "remotesetup/pages/ScheduleSelection.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::FactsSession;
using vordel::remotesetup::test::WorkerSession;

namespace {

using Box = ScheduleBox;
using Boxes = std::array<bool, 4>;  // alarm, motion, continuous, none

// ---- brush ----------------------------------------------------------------

struct BrushCase {
    // Each row gives the recorder type the brush is built for, the boxes clicked in order, the
    // code the brush must end with, and which of the four boxes then read as checked. The name
    // labels the instantiated test.
    const char* name;
    std::uint32_t type;
    std::vector<Box> clicks;
    std::uint8_t code;
    Boxes boxes;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const BrushCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleBrushTest : public ::testing::TestWithParam<BrushCase> {};

TEST_P(ScheduleBrushTest, ClicksChooseTheBrush)
{
    const BrushCase& c = GetParam();
    // The brush starts from its type's defaults, and each click is applied in order. Only the
    // final code and box states are checked.
    ScheduleBrush brush(c.type);
    for (const Box box : c.clicks)
        brush.click(box);
    EXPECT_EQ(brush.code(), c.code);
    // Read back in the order of Boxes, so one array comparison covers all four boxes.
    const Boxes shown{brush.checked(Box::Alarm), brush.checked(Box::Motion), brush.checked(Box::Continuous),
                      brush.checked(Box::None)};
    EXPECT_EQ(shown, c.boxes);
}

// In these rows the codes act as bits: continuous 1, alarm 2, motion 4, so 5 is motion with
// continuous and 6 is alarm with motion, while 0 is NONE. A new brush is code 1. Type 0 ignores
// the event boxes, and type 6 still lets NONE through but then ignores continuous.
INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleBrushTest,
    ::testing::Values(
        BrushCase{"NewBrushIsContinuous", 2, {}, 1, {false, false, true, false}},
        // Types 2, 3 and 4: motion combines with continuous, alarm stands alone.
        BrushCase{"T2MotionThenContinuous", 2, {Box::None, Box::Motion, Box::Continuous}, 5, {false, true, true, false}},
        BrushCase{"T2ThenAlarmAlone", 2, {Box::None, Box::Motion, Box::Continuous, Box::Alarm}, 2, {true, false, false, false}},
        BrushCase{"T2AlarmOffGivesNone", 2, {Box::Alarm, Box::Alarm}, 0, {false, false, false, true}},
        BrushCase{"T2MotionOnContinuousKept", 2, {Box::Motion}, 5, {false, true, true, false}},
        BrushCase{"T2MotionOffLeavesContinuous", 2, {Box::Motion, Box::Motion}, 1, {false, false, true, false}},
        BrushCase{"T2ContinuousOffLeavesMotion", 2, {Box::Motion, Box::Continuous}, 4, {false, true, false, false}},
        BrushCase{"T2ContinuousOffAlone", 2, {Box::Continuous}, 0, {false, false, false, true}},
        BrushCase{"T2MotionAfterAlarm", 2, {Box::Alarm, Box::Motion}, 4, {false, true, false, false}},
        BrushCase{"T3MotionFromNone", 3, {Box::None, Box::Motion}, 4, {false, true, false, false}},
        BrushCase{"T4Alarm", 4, {Box::Alarm}, 2, {true, false, false, false}},
        // Types 1 and 5: alarm combines with motion, continuous stands alone.
        BrushCase{"T5AlarmThenMotion", 5, {Box::Alarm, Box::Motion}, 6, {true, true, false, false}},
        BrushCase{"T5ThenContinuousAlone", 5, {Box::Alarm, Box::Motion, Box::Continuous}, 1, {false, false, true, false}},
        BrushCase{"T1AlarmOffLeavesMotion", 1, {Box::Alarm, Box::Motion, Box::Alarm}, 4, {false, true, false, false}},
        BrushCase{"T1MotionOffLeavesAlarm", 1, {Box::Alarm, Box::Motion, Box::Motion}, 2, {true, false, false, false}},
        BrushCase{"T1MotionOffAlone", 1, {Box::Motion, Box::Motion}, 0, {false, false, false, true}},
        BrushCase{"T5ContinuousOff", 5, {Box::Continuous}, 0, {false, false, false, true}},
        BrushCase{"T1NoneTwice", 1, {Box::None, Box::None}, 0, {false, false, false, true}},
        // Other types: only NONE does anything.
        BrushCase{"T0EventBoxesDoNothing", 0, {Box::Alarm, Box::Motion, Box::Continuous}, 1, {false, false, true, false}},
        BrushCase{"T6NoneThenContinuous", 6, {Box::None, Box::Continuous}, 0, {false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- colours and legend ----------------------------------------------------

struct ColourCase {
    // The fill expected for a cell that holds code on a recorder of type.
    std::uint32_t type;
    std::uint8_t code;
    ScheduleRgb rgb;
};

TEST(ScheduleColoursTest, CellColoursByTypeAndCode)
{
    // The rows cover code 0, which is blue on types 2 and 3 but white on type 1. They also cover
    // codes 3 and 7, codes above 7, and type 9, which borrows the palette of types 2 and 4.
    const std::vector<ColourCase> cases{
        {2, 0, {2, 155, 254}},     {4, 5, {254, 186, 2}},   {4, 6, {254, 186, 2}},  {2, 4, {253, 79, 79}},
        {3, 1, {141, 0, 21}},      {3, 6, {148, 56, 156}},  {3, 0, {2, 155, 254}},  {1, 0, {255, 255, 255}},
        {5, 6, {181, 74, 107}},    {1, 2, {138, 165, 97}},  {1, 3, {128, 0, 128}},  {3, 3, {128, 0, 128}},
        {3, 7, {128, 128, 128}},   {2, 8, {254, 254, 254}}, {5, 255, {254, 254, 254}},
        {9, 2, {178, 78, 252}},  // no palette of its own: that of types 2 and 4
    };
    // One test walks the whole table, so the streamed type and code name the failing row. The int
    // cast prints the code as a number rather than a character.
    for (const ColourCase& c : cases)
        EXPECT_EQ(ScheduleColours::cellColour(c.type, c.code), c.rgb) << "type " << c.type << " code " << int(c.code);
}

// Reduces a legend row to its caption ids so rows can be compared without their colours.
std::vector<std::uint16_t> captionsOf(const std::vector<ScheduleLegendEntry>& row)
{
    std::vector<std::uint16_t> captions;
    for (const ScheduleLegendEntry& e : row)
        captions.push_back(e.caption);
    return captions;
}

TEST(ScheduleColoursTest, LegendRowsByTypeNeverShowAlarmWithContinuous)
{
    // Row 0 has the same three captions for every type, including 0 and 7. Row 1 depends on the
    // type: 297 for types 1 and 5, 299 for types 2 to 4, then 296 in both cases, and 296 alone for
    // any other type.
    const std::vector<std::uint16_t> first{293, 294, 295};
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> second{
        {1, {297, 296}}, {5, {297, 296}}, {2, {299, 296}}, {3, {299, 296}}, {4, {299, 296}}, {0, {296}}, {7, {296}}};
    for (const auto& [type, captions] : second) {
        EXPECT_EQ(captionsOf(ScheduleColours::legendRow(type, 0)), first) << type;
        EXPECT_EQ(captionsOf(ScheduleColours::legendRow(type, 1)), captions) << type;
    }
}

TEST(ScheduleColoursTest, EveryLegendTextCanBeRead)
{
    // Only types 1 to 5 are walked. Each legend entry's text colour is checked against the fill
    // its code gets on that type and must reach a contrast of at least 4.5.
    for (std::uint32_t type = 1; type <= 5; ++type) {
        for (int row = 0; row < 2; ++row) {
            for (const ScheduleLegendEntry& e : ScheduleColours::legendRow(type, row)) {
                const ScheduleRgb fill = ScheduleColours::cellColour(type, e.code);
                EXPECT_GE(ScheduleColours::contrast(e.text, fill), 4.5) << "type " << type << " caption " << e.caption;
            }
        }
    }
    // NONE on the white of types 1 and 5 is black; the recorder's light grey stays where it reads.
    EXPECT_EQ(ScheduleColours::legendRow(1, 1).back().text, ScheduleColours::kBlack);
    EXPECT_EQ(ScheduleColours::readableText({141, 0, 21}), ScheduleColours::kLabelText);
}

// ---- block selection -------------------------------------------------------

struct SelectionCase {
    // press and release are grid cells whose row 0 and column 0 are headers, so days are rows 1..7
    // and hours are columns 1..24. block is the expected first day, last day, first hour and last
    // hour counted from 0, or nullopt.
    const char* name;
    ScheduleGridCell press;
    ScheduleGridCell release;
    std::optional<ScheduleBlock> block;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScheduleSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ScheduleSelectionTest, PressDragRelease)
{
    const SelectionCase& c = GetParam();
    ScheduleSelection selection;
    selection.press(c.press);
    // Dragging through the midpoint first means release must report the block from the press to
    // the final drag position, not to an earlier one.
    selection.drag({(c.press.row + c.release.row) / 2, (c.press.column + c.release.column) / 2});
    selection.drag(c.release);
    EXPECT_EQ(selection.release(), c.block);
    EXPECT_FALSE(selection.block().has_value());  // cleared on release
}

// A press on a header stretches that side across the grid: row 0 takes all days, column 0 all
// hours, and the corner takes everything. Ends dragged onto the headers or past the grid clamp to
// the first or last cell. A press on row -1 or row 8 gives no block. For example, {2, 2} to {0, 0}
// gives days 0..1 and hours 0..1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleSelectionTest,
    ::testing::Values(
        SelectionCase{"Block", {1, 1}, {3, 5}, ScheduleBlock{0, 2, 0, 4}},
        SelectionCase{"BlockDraggedBack", {3, 5}, {1, 1}, ScheduleBlock{0, 2, 0, 4}},
        SelectionCase{"OneCell", {7, 24}, {7, 24}, ScheduleBlock{6, 6, 23, 23}},
        SelectionCase{"DayHeaders", {2, 0}, {4, 7}, ScheduleBlock{1, 3, 0, 23}},
        SelectionCase{"HourHeaders", {0, 3}, {5, 1}, ScheduleBlock{0, 6, 0, 2}},
        SelectionCase{"Corner", {0, 0}, {3, 3}, ScheduleBlock{0, 6, 0, 23}},
        SelectionCase{"DraggedOntoTheHeaders", {2, 2}, {0, 0}, ScheduleBlock{0, 1, 0, 1}},
        SelectionCase{"DraggedPastTheGrid", {7, 24}, {100, 100}, ScheduleBlock{6, 6, 23, 23}},
        SelectionCase{"PressAboveTheGrid", {-1, 3}, {2, 3}, std::nullopt},
        SelectionCase{"PressBelowTheGrid", {8, 3}, {2, 3}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the page over a worker -----------------------------------------------

constexpr std::size_t kEntrySize = 196;

// An entry is one leading byte followed by 7 days of 24 hour cells, so bytes 169..195 form its
// 27-byte tail. For example, entry 4, day 2, hour 10 is 196 * 4 + 1 + 48 + 10 = 843.
std::size_t cellOffset(std::size_t entry, std::size_t day, std::size_t hour)
{
    return kEntrySize * entry + 1 + 24 * day + hour;
}

class SchedulePageLogicTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // These bytes are written before logIn so the page reads them on fill. Entry 4's leading
        // byte and tail are made non-zero so the UPDATE test can show they go back as 0.
        auto& stored = session.script->sections[SECTION_SCHEDULE];
        stored[cellOffset(0, 0, 0)] = 3;     // ALM + CON: no brush
        stored[cellOffset(0, 1, 5)] = 7;     // all three
        stored[cellOffset(0, 6, 23)] = 200;  // a code above 7
        std::fill_n(stored.begin() + kEntrySize, kEntrySize, 0x55);  // camera 2, every byte
        stored[kEntrySize * 4] = 9;                                   // group 1's first byte
        std::fill_n(stored.begin() + kEntrySize * 4 + 169, 27, 0xEE);  // and its tail
        session.logIn();
    }

    WorkerSession session;
};

TEST_F(SchedulePageLogicTest, FillShowsGroupOneAndAContinuousBrush)
{
    SchedulePageLogic page(session);
    // fill opens group 0 and keeps the stored codes exactly, including 3, 7 and 200, which no
    // brush produces. This session gives four groups, and the brush starts as continuous (1).
    ASSERT_TRUE(page.fill());
    EXPECT_EQ(page.group(), 0);
    EXPECT_EQ(page.groupCount(), 4);
    EXPECT_EQ(page.cell(0, 0), 3);
    EXPECT_EQ(page.cell(1, 5), 7);
    EXPECT_EQ(page.cell(6, 23), 200);
    EXPECT_EQ(page.brush().code(), 1);
    EXPECT_EQ(page.brush().family(), ScheduleFamily::MotionContinuous);  // the session's type 2
    EXPECT_FALSE(page.modified());
}

TEST_F(SchedulePageLogicTest, PaintedGroupsSurviveSwitchingAndUpdateSendsTheWholeImage)
{
    SchedulePageLogic page(session);
    ASSERT_TRUE(page.fill());
    page.chooseGroup(1);
    EXPECT_FALSE(page.modified());  // choosing a group is no change
    page.brush().click(ScheduleBox::Motion);  // 5: MOT + CON
    page.paint(ScheduleBlock{2, 3, 10, 11});
    EXPECT_TRUE(page.modified());
    // Group 2 was never painted, so its cell is the stored 0. Back on group 1, the block over days
    // 2..3 and hours 10..11 is still there, and day 4 is untouched.
    page.chooseGroup(2);
    EXPECT_EQ(page.cell(2, 10), 0);
    page.chooseGroup(1);
    EXPECT_EQ(page.cell(2, 10), 5);
    EXPECT_EQ(page.cell(3, 11), 5);
    EXPECT_EQ(page.cell(4, 11), 0);
    page.chooseGroup(3);
    page.brush().click(ScheduleBox::Alarm);  // 2
    // Paints the whole week of group 3 with alarm (2): days 0..6, hours 0..23.
    page.paint(ScheduleBlock{0, 6, 0, 23});

    // UPDATE sends one write holding all 16 entries of 196 bytes (3136 bytes), not only the groups
    // that changed.
    EXPECT_EQ(page.update(), PageResult::Sending);
    ASSERT_EQ(session.script->writes.size(), std::size_t{1});
    const std::vector<std::uint8_t>& sent = session.script->writes[0].data;
    ASSERT_EQ(sent.size(), std::size_t{3136});
    // The expected image starts from the stored one, so entry 0's odd codes and entry 1's 0x55
    // bytes go back unchanged. Every entry's leading byte and tail are cleared.
    std::vector<std::uint8_t> expected = session.script->sections[SECTION_SCHEDULE];
    for (std::size_t entry = 0; entry < 16; ++entry) {
        expected[kEntrySize * entry] = 0;  // not loaded: sent as 0
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(kEntrySize * entry + 169), 27, 0);
    }
    // Group g's cells land in entry 4 * g. Group 1's block goes into entry 4, and group 3's 168
    // cells go into entry 12.
    for (std::size_t day = 2; day <= 3; ++day)
        for (std::size_t hour = 10; hour <= 11; ++hour)
            expected[cellOffset(4, day, hour)] = 5;
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(cellOffset(12, 0, 0)), 168, 2);
    EXPECT_EQ(sent, expected);
    // The recorder's answer of 1 completes the update.
    session.answer(1);
    EXPECT_EQ(page.result(), PageResult::Complete);
}

TEST_F(SchedulePageLogicTest, GroupsFollowTheRecordersCameras)
{
    struct Case {
        std::uint32_t cameras;
        std::vector<std::u16string> captions;
    };
    // Groups hold four cameras each, with the last cut short at the camera count, so 6 cameras
    // give [5-6]. More than 16 cameras still give four groups, and 0 cameras still give one.
    const std::vector<Case> cases{
        {4, {u"CAMERA [1-4]"}},
        {6, {u"CAMERA [1-4]", u"CAMERA [5-6]"}},
        {8, {u"CAMERA [1-4]", u"CAMERA [5-8]"}},
        {16, {u"CAMERA [1-4]", u"CAMERA [5-8]", u"CAMERA [9-12]", u"CAMERA [13-16]"}},
        {20, {u"CAMERA [1-4]", u"CAMERA [5-8]", u"CAMERA [9-12]", u"CAMERA [13-16]"}},
        {0, {u"CAMERA [1-4]"}},
    };
    for (const Case& c : cases) {
        FactsSession facts(session, SessionFacts{c.cameras, 1, 0});
        SchedulePageLogic page(facts);
        ASSERT_TRUE(page.fill());
        std::vector<std::u16string> captions;
        for (int g = 0; g < page.groupCount(); ++g)
            captions.push_back(page.groupCaption(g, u"CAMERA"));
        EXPECT_EQ(captions, c.captions) << c.cameras << " cameras";
        page.chooseGroup(page.groupCount());  // past the last group: stays
        EXPECT_EQ(page.group(), 0);
    }
}

} // namespace
