/*
 * Table-driven checks of FramePacer::pace. Each row starts a pacer from a given balance with no
 * skips, feeds one PacingInput, and expects three results: the sleep in milliseconds, the balance
 * afterwards and the skip count. A separate test takes the skip count down one call at a time.
 */
#include "viewer/media/FramePacer.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

struct PacingCase {
    const char* name;
    std::int64_t balanceBefore;
    PacingInput input;
    std::uint32_t sleepMs;
    std::int64_t balanceAfter;
    std::uint32_t skipAfter;
};

// interval 33 / rate 30 (t = 10) unless a row says otherwise.
constexpr PacingInput in(std::int64_t elapsed, std::uint32_t n, std::uint32_t queued = 0, std::uint32_t rate = 30,
                         std::uint32_t interval = 33)
{
    // The helper's arguments come in a different order from the PacingInput fields; this maps them
    // across.
    return PacingInput{elapsed, interval, rate, n, queued};
}

// Worked rows: a frame late by 40 - 33 = 7 leaves a balance of 7. Adding 30 gives 37, which
// reaches an interval, so one skip is counted and 37 - 33 = 4 stays. The backlog rows expect two
// skips per whole third of the rate in n, so 25 / 10 gives 4.
const PacingCase kCases[] = {
    {"EarlySleepsTheDifference", 0, in(10, 0), 23, 0, 0},
    {"QueuedFramesShortenTheSleep", 0, in(10, 0, 2), 21, 0, 0},
    {"SleepIsAtMostOneInterval", -100, in(0, 3, 1), 32, 0, 0},
    {"SleepNeverBelowZero", 0, in(32, 0, 3), 0, 0, 0},
    {"BacklogAtFastRateDoesNothing", 0, in(10, 12, 0, 60, 16), 0, -6, 0},
    {"SlightlyLateNeitherSleepsNorSkips", 0, in(40, 0), 0, 7, 0},
    {"IntervalBehindSkipsOne", 30, in(40, 0), 0, 4, 1},
    {"NegativeBalanceCountsAsLargeWhenBacklogged", 0, in(10, 10), 0, 0, 3},
    {"BacklogAddsTwicePerThird", 0, in(40, 25), 0, 0, 4},
    {"SmallBacklogKeepsBalance", 0, in(40, 5), 0, 7, 0},
    {"RateBelowThreeUsesOneThirdAsOne", 0, in(10, 12, 0, 2, 500), 0, 0, 25},
    {"RateBelowThreeSleepsWhenIdle", 0, in(10, 0, 0, 2, 500), 490, 0, 0},
    {"RateZeroNeverDivides", 0, in(10, 10, 0, 0, 33), 0, 0, 21},
};

class MediaPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(MediaPacing, FollowsTheRule)
{
    const PacingCase& c = GetParam();
    FramePacer pacer(c.balanceBefore, 0);
    EXPECT_EQ(pacer.pace(c.input), c.sleepMs);
    EXPECT_EQ(pacer.balance(), c.balanceAfter);
    EXPECT_EQ(pacer.skipCount(), c.skipAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, MediaPacing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MediaPacingSkip, SkipCountIsTakenOnePerFrame)
{
    FramePacer pacer(0, 2);
    EXPECT_TRUE(pacer.takeSkip());
    EXPECT_TRUE(pacer.takeSkip());
    // Once the count is zero, takeSkip answers false and the count stays at 0.
    EXPECT_FALSE(pacer.takeSkip());
    EXPECT_EQ(pacer.skipCount(), 0u);
}

} // namespace
} // namespace viewer
