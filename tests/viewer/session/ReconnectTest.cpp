// Coming back after a drop, through the session: what ends a session, what
// the status list shows, and what the operator and the recorder can stop.
// The one-second ticks are window timers the test fires.
#include "tests/viewer/session/SessionFixture.h"

namespace viewer::test {
namespace {

namespace msg = vordel::msg;

class SessionReconnect : public SessionFixture {
protected:
    // Fires the reconnector's tick until a try is made (or nothing waits); returns the seconds it took.
    int waitForTry()
    {
        const int before = link.connects;
        int seconds = 0;
        while (link.connects == before && window.fireTimer(Reconnector::kTimerId) && seconds < 100)
            ++seconds;
        return link.connects == before ? 0 : seconds;
    }
    void dropLink() { message(msg::LINK_CLOSED); }
    void connectionFails() { message(msg::LINK_CONNECT_RESULT, 0); }
    // The try's link comes up and the recorder answers the login with `code`.
    void tryLogsIn(std::uint32_t code = 1)
    {
        message(msg::LINK_CONNECT_RESULT, 1);
        packet(packet::Version, u32Payload(0x0102));
        packet(packet::Login, loginReply(code));
    }
    std::optional<std::string> countdown() const { return statusLine.passing(); }
};

TEST_F(SessionReconnect, ADroppedSessionShowsDisconnectedThenTriesWithGrowingPausesUntilItLogsIn)
{
    login();
    dropLink();
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");
    EXPECT_EQ(session->state(), SessionState::Disconnected);
    EXPECT_EQ(countdown(), "RECONNECTING IN 1 S");
    EXPECT_TRUE(ui.enabled(button::Connect));

    std::vector<int> pauses;
    for (int i = 0; i < 4; ++i) {
        pauses.push_back(waitForTry());
        EXPECT_EQ(countdown(), std::nullopt);
        EXPECT_EQ(statusLine.last(), "PLEASE WAIT...");
        if (i < 3)
            connectionFails();
    }
    EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 8}));
    // The fields as they are at the try, like the operator's CONNECT.
    EXPECT_STREQ(link.connectInfo.address, "192.0.2.7");
    tryLogsIn();
    EXPECT_EQ(session->state(), SessionState::LoggedIn);
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    EXPECT_FALSE(session->reconnector().active());
    // The next drop starts again from one second.
    dropLink();
    EXPECT_EQ(waitForTry(), 1);
}

TEST_F(SessionReconnect, TheCountdownCountsTheSecondsDownInOneLine)
{
    login();
    dropLink();
    waitForTry();
    connectionFails();
    const std::size_t lines = statusLine.size();
    std::vector<std::string> shown{*countdown()};
    window.fireTimer(Reconnector::kTimerId);
    shown.push_back(*countdown());
    EXPECT_EQ(shown, (std::vector<std::string>{"RECONNECTING IN 2 S", "RECONNECTING IN 1 S"}));
    EXPECT_EQ(statusLine.size(), lines);  // counted in place, not added
}

TEST_F(SessionReconnect, EveryWayATryEndsWithoutLoginLeadsToTheNextTry)
{
    struct Case {
        const char* what;
        std::function<void()> failTry;
    };
    const std::vector<Case> cases = {
        {"connection failure", [this] { connectionFails(); }},
        {"link closed before the login", [this] {
             message(msg::LINK_CONNECT_RESULT, 1);
             dropLink();
         }},
        {"no answer from the recorder", [this] {
             message(msg::LINK_CONNECT_RESULT, 1);
             window.fireTimer(kAnswerTimerId);
         }},
        {"login packet not accepted", [this] {
             link.refusedTypes = {packet::Login};
             message(msg::LINK_CONNECT_RESULT, 1);
             packet(packet::Version, u32Payload(0x0102));
             link.refusedTypes.clear();
         }},
    };
    for (const Case& c : cases) {
        makeSession(Captions{});
        login();
        dropLink();
        ASSERT_EQ(waitForTry(), 1) << c.what;
        c.failTry();
        EXPECT_EQ(waitForTry(), 2) << c.what;
    }
}

TEST_F(SessionReconnect, ARefusedLoginIsNeverTriedAgain)
{
    for (std::uint32_t code : {2u, 4u}) {
        makeSession(Captions{});
        login();
        dropLink();
        waitForTry();
        tryLogsIn(code);
        EXPECT_FALSE(window.timerActive(Reconnector::kTimerId)) << code;
        EXPECT_FALSE(session->reconnector().active()) << code;
        EXPECT_EQ(countdown(), std::nullopt) << code;
        message(msg::LINK_CLOSED);  // the link's own close after the refusal
        EXPECT_FALSE(window.timerActive(Reconnector::kTimerId)) << code;
    }
}

TEST_F(SessionReconnect, TheOperatorsDisconnectStopsTheTriesAtOnceAndConnectTriesNow)
{
    login();
    dropLink();
    waitForTry();
    connectionFails();
    ASSERT_TRUE(window.timerActive(Reconnector::kTimerId));
    click(button::Disconnect);
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    EXPECT_EQ(countdown(), std::nullopt);
    EXPECT_EQ(statusLine.last(), "DISCONNECTED");

    makeSession(Captions{});
    login();
    dropLink();
    const int connects = link.connects;
    click(button::Connect);  // during the wait: at once, and no more tries by itself
    EXPECT_EQ(link.connects, connects + 1);
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    connectionFails();
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    EXPECT_EQ(statusLine.last(), "CONNECTION FAILURE");
}

TEST_F(SessionReconnect, AFailedFirstConnectWaitsForTheOperatorAsBefore)
{
    click(button::Connect);
    connectionFails();
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    EXPECT_EQ(countdown(), std::nullopt);
}

TEST_F(SessionReconnect, TheWatchdogKeepsItsRuleAndAFailedReconnectOfItsGoesOnWithTheBackOff)
{
    login();
    ticker.advance(20001);
    window.pump();  // UM_RECONNECT: RECONNECTED, disconnect, a second's pause
    EXPECT_TRUE(window.timerActive(kReconnectTimerId));
    EXPECT_FALSE(window.timerActive(Reconnector::kTimerId));
    const int connects = link.connects;
    ASSERT_TRUE(window.fireTimer(kReconnectTimerId));
    EXPECT_EQ(link.connects, connects + 1);
    connectionFails();
    EXPECT_EQ(waitForTry(), 1);
}

} // namespace
} // namespace viewer::test
