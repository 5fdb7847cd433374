// Coming back after a drop: the back-off sequence on a clock the test drives
// (the one-second window timer fires only when the test says so).
#include "common/Messages.h"
#include "platform/TestWindow.h"
#include "viewer/session/Reconnector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer::test {
namespace {

// Drives a Reconnector with no session around it: the test counts its connect calls and records
// each countdown value it reports, and it advances time only by firing the one-second timer.
class ReconnectorTest : public ::testing::Test {
protected:
    ReconnectorTest()
    {
        // Routes timer messages to the reconnector with wParam as the timer id, and answers
        // nonzero only when the reconnector says it owns that timer. Every other message gets
        // zero.
        window.setHandler([this](const platform::Message& m) {
            return platform::LResult{m.id == vordel::msg::WM_TIMER && reconnector.timer(static_cast<std::uint32_t>(m.wParam))};
        });
    }

    // Fires the one-second tick `seconds` times.
    void elapse(std::uint32_t seconds)
    {
        // Asserts on each tick, so a call asking for more seconds than the wait has left fails at
        // the first tick that finds nothing waiting.
        for (std::uint32_t i = 0; i < seconds; ++i)
            ASSERT_TRUE(window.fireTimer(Reconnector::kTimerId)) << "no try was waiting";
    }

    // Seconds from a lost session to the next try, as the countdown showed them.
    std::uint32_t waitBeforeTry()
    {
        // Stops at the first try, when the timer goes inactive, or after 100 ticks. It returns 0
        // if no try happened. For example, right after sessionLost(true) one tick makes the try,
        // so it returns 1.
        const int before = tries;
        std::uint32_t seconds = 0;
        while (tries == before && window.timerActive(Reconnector::kTimerId) && seconds < 100) {
            window.fireTimer(Reconnector::kTimerId);
            ++seconds;
        }
        return tries == before ? 0 : seconds;
    }

    platform::TestWindow window;
    int tries = 0;
    // Value the try action returns. When it is false, the try is treated as one that could not
    // start.
    bool connectStarts = true;
    // Countdown as reported: the number of seconds left, or "-" when the countdown is cleared at a
    // try or by stop().
    std::vector<std::string> shown;
    Reconnector reconnector{window, Reconnector::Actions{
                                        [this] {
                                            ++tries;
                                            return connectStarts;
                                        },
                                        [this](std::optional<std::uint32_t> left) {
                                            shown.push_back(left ? std::to_string(*left) : "-");
                                        }}};
};

// After each try the loop reports CONNECTION FAILURE, so the pause doubles each time and stops at
// 30.
TEST_F(ReconnectorTest, PausesDoubleFromOneSecondUpToThirtyWhileTriesFail)
{
    reconnector.sessionLost(true);
    std::vector<std::uint32_t> pauses;
    for (int i = 0; i < 8; ++i) {
        pauses.push_back(waitBeforeTry());
        reconnector.sessionLost(false);  // CONNECTION FAILURE
    }
    EXPECT_EQ(pauses, (std::vector<std::uint32_t>{1, 2, 4, 8, 16, 30, 30, 30}));
    EXPECT_EQ(window.timerPeriod(Reconnector::kTimerId), 1000u);
}

TEST_F(ReconnectorTest, TheCountdownShowsTheSecondsLeftAndClearsAtTheTry)
{
    reconnector.sessionLost(true);
    elapse(1);
    reconnector.sessionLost(false);
    elapse(2);
    reconnector.sessionLost(false);
    // Traced: the loss shows 1; the try clears it; the failure shows 2; one tick shows 1; the try
    // clears it; the next failure shows 4.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "-", "2", "1", "-", "4"}));
    EXPECT_EQ(reconnector.secondsLeft(), 4u);
}

TEST_F(ReconnectorTest, ALoginEndsTheTriesAndTheNextDropStartsFromOneSecond)
{
    reconnector.sessionLost(true);
    EXPECT_EQ(waitBeforeTry(), 1u);
    reconnector.sessionLost(false);
    EXPECT_EQ(waitBeforeTry(), 2u);
    reconnector.loggedIn();
    EXPECT_FALSE(reconnector.active());
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    reconnector.sessionLost(true);
    EXPECT_EQ(waitBeforeTry(), 1u);
}

TEST_F(ReconnectorTest, StopEndsTheTriesAtOnceWaitingOrUnderWay)
{
    reconnector.sessionLost(true);
    reconnector.sessionLost(false);  // already waiting: still one wait
    EXPECT_EQ(reconnector.secondsLeft(), 1u);
    reconnector.stop();  // the operator's DISCONNECT during the wait
    EXPECT_FALSE(reconnector.waiting());
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    EXPECT_EQ(shown.back(), "-");
    reconnector.sessionLost(false);  // a later failure of the operator's own try
    EXPECT_FALSE(reconnector.waiting());
    EXPECT_EQ(tries, 0);

    reconnector.sessionLost(true);
    elapse(1);
    EXPECT_EQ(tries, 1);
    reconnector.stop();  // a refused login ends the try under way
    reconnector.sessionLost(false);
    EXPECT_FALSE(reconnector.waiting());
    EXPECT_FALSE(reconnector.active());
}

// A failure with no lost session before it starts nothing and reports no countdown.
TEST_F(ReconnectorTest, AFailureOfTheOperatorsOwnTryIsLeftToTheOperator)
{
    reconnector.sessionLost(false);
    EXPECT_FALSE(reconnector.waiting());
    EXPECT_FALSE(reconnector.active());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ReconnectorTest, AFailedWatchdogReconnectGoesOnWithTheBackOff)
{
    reconnector.watchdogReconnecting();
    EXPECT_FALSE(reconnector.waiting());  // the watchdog's own pause runs first
    reconnector.sessionLost(false);
    EXPECT_EQ(waitBeforeTry(), 1u);
}

// The second wait is 2 without any sessionLost call between, so a failed start moves the back-off
// on by itself.
TEST_F(ReconnectorTest, ATryThatCannotStartCountsAsFailed)
{
    connectStarts = false;
    reconnector.sessionLost(true);
    EXPECT_EQ(waitBeforeTry(), 1u);
    EXPECT_EQ(waitBeforeTry(), 2u);
    EXPECT_EQ(tries, 2);
}

} // namespace
} // namespace viewer::test
