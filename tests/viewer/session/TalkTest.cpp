/*
 * Checks the two-way talk exchange as a table. Each TalkCase drives a fresh session into its
 * starting TalkState through the real click, link-message and packet sequence, fires one event,
 * and then compares the packets sent, the new state, any status text added, and how much the
 * microphone and sound counters changed. A second parametrised test runs the same rows against the
 * waiting dialog and the Talk button. Two plain tests cover an acceptance that arrives after the
 * button went off, and a link drop while talking.
 */
#include "tests/viewer/session/SessionFixture.h"

namespace viewer::test {
namespace {

namespace msg = vordel::msg;

enum class Event { ButtonOn, ButtonOff, LinkReady, LinkClosed, Reply97, Reply98, Reply100, Short97 };

// Expected packet: a set value means the payload must be exactly four bytes starting with that
// u32; no value means it must be empty.
struct Sent {
    std::uint16_t type;
    std::optional<std::uint32_t> value;  // first u32 of the payload, when it has one
};

// One row of the table. If loggedIn is false, the session never logs in before the event.
struct TalkCase {
    const char* name;
    bool loggedIn;
    TalkState from;
    Event event;
    std::uint32_t value;
    std::vector<Sent> sends;
    TalkState to;
    const char* text;          // status text added, or null
    // Expected changes in the media counters caused by the event alone, not their totals.
    int micStarts, micStops, soundStops;
};

// Short names in test listings.
void PrintTo(const TalkCase& c, std::ostream* os) { *os << c.name; }

// Same value as loginReply's default clientId, passed explicitly so the rows can expect it in
// packets 97 and 98.
constexpr std::uint32_t kClient = 0x1234;

class TalkTransitions : public SessionFixture, public ::testing::WithParamInterface<TalkCase> {
protected:
    // Drives the session into `state` through the exchange itself.
    void reach(TalkState state)
    {
        if (state == TalkState::Idle)
            return;
        // The click message carries only the button id, so the button's on flag is set first.
        ui.setButtonOn(button::Talk, true);
        click(button::Talk);
        if (state == TalkState::Requested)
            return;
        message(msg::LINK_TALK_READY);
        if (state == TalkState::ChannelReady)
            return;
        packet(packet::TalkOpen, u32Payload(1));
        if (state == TalkState::Talking)
            return;
        packet(packet::TalkControl, u32Payload(2));
    }

    // value is used only by the Reply97 and Reply100 events.
    void fire(Event event, std::uint32_t value)
    {
        switch (event) {
        case Event::ButtonOn: ui.setButtonOn(button::Talk, true); click(button::Talk); break;
        case Event::ButtonOff: ui.setButtonOn(button::Talk, false); click(button::Talk); break;
        case Event::LinkReady: message(msg::LINK_TALK_READY); break;
        case Event::LinkClosed: message(msg::LINK_TALK_CLOSED); break;
        case Event::Reply97: packet(packet::TalkOpen, u32Payload(value)); break;
        case Event::Reply98: packet(packet::TalkEnd); break;
        case Event::Reply100: packet(packet::TalkControl, u32Payload(value)); break;
        // A two-byte payload, too short for the u32 reply value. The Reply97Short row expects it
        // to change nothing.
        case Event::Short97: packet(packet::TalkOpen, {1, 0}); break;
        }
    }
};

TEST_P(TalkTransitions, Row)
{
    const TalkCase& c = GetParam();
    if (c.loggedIn) {
        loginWith(loginReply(1, 16, 6, kClient));
        ASSERT_EQ(session->state(), SessionState::LoggedIn);
    }
    // The starting state is checked with ASSERT, since a row whose setup missed its state would
    // test the wrong transition.
    reach(c.from);
    ASSERT_EQ(session->talkState(), c.from);
    // Clears what was sent while reaching the state, so only the event's own packets are compared.
    link.clearSent();
    const std::size_t statusBefore = statusLine.size();
    const int micStarts = media.micStarts, micStops = media.micStops, soundStops = media.soundStops;
    ui.waitingDialog = true;

    fire(c.event, c.value);

    const auto sent = link.sent();
    // Fatal, so the index loop below never reads past either vector.
    ASSERT_EQ(sent.size(), c.sends.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].type, c.sends[i].type) << i;
        if (c.sends[i].value) {
            ASSERT_EQ(sent[i].payload.size(), 4u);
            EXPECT_EQ(sent[i].u32(0), *c.sends[i].value) << i;
        } else {
            EXPECT_TRUE(sent[i].payload.empty()) << i;
        }
    }
    EXPECT_EQ(session->talkState(), c.to);
    if (c.text) {
        ASSERT_EQ(statusLine.size(), statusBefore + 1);
        EXPECT_EQ(statusLine.last(), c.text);
    } else {
        EXPECT_EQ(statusLine.size(), statusBefore);
    }
    EXPECT_EQ(media.micStarts - micStarts, c.micStarts);
    EXPECT_EQ(media.micStops - micStops, c.micStops);
    EXPECT_EQ(media.soundStops - soundStops, c.soundStops);
}

TEST_P(TalkTransitions, WaitingDialogAndButton)
{
    const TalkCase& c = GetParam();
    if (c.loggedIn)
        loginWith(loginReply(1, 16, 6, kClient));
    reach(c.from);
    ui.waitingDialog = false;
    // The dialog starts closed for ButtonOn, so an opening can be seen, and open for every other
    // event, so a closing can be seen.
    if (c.event != Event::ButtonOn)
        ui.waitingDialog = true;
    fire(c.event, c.value);
    // Any Reply97 value closes the dialog when logged in, including the failure and busy replies.
    const bool closesWaiting = c.event == Event::ButtonOff || (c.loggedIn && c.event == Event::Reply97);
    const bool opensWaiting = c.event == Event::ButtonOn && c.loggedIn && c.from == TalkState::Idle;
    if (closesWaiting) {
        EXPECT_FALSE(ui.waitingDialog);
    } else if (opensWaiting) {
        EXPECT_TRUE(ui.waitingDialog);
    }
    // These are the only events whose rows require the Talk button to be off afterwards.
    if (c.event == Event::LinkClosed || (c.event == Event::ButtonOn && !c.loggedIn)) {
        EXPECT_FALSE(ui.buttonOn(button::Talk));
    }
}

// Row names double as test names through the last argument. Example: OffWhileTalking expects 100
// with 2, then 98 with the client id, then an empty 101, plus one microphone stop and one sound
// stop.
INSTANTIATE_TEST_SUITE_P(TalkRows, TalkTransitions, ::testing::Values(
    TalkCase{"OnWhileNotLoggedIn", false, TalkState::Idle, Event::ButtonOn, 0, {}, TalkState::Idle, nullptr, 0, 0, 0},
    TalkCase{"OnFromIdle", true, TalkState::Idle, Event::ButtonOn, 0, {{96, {}}}, TalkState::Requested, nullptr, 0, 0, 0},
    TalkCase{"OnWhileRequested", true, TalkState::Requested, Event::ButtonOn, 0, {}, TalkState::Requested, nullptr, 0, 0, 0},
    TalkCase{"OnWhileTalking", true, TalkState::Talking, Event::ButtonOn, 0, {}, TalkState::Talking, nullptr, 0, 0, 0},
    TalkCase{"OffWhileTalking", true, TalkState::Talking, Event::ButtonOff, 0,
             {{100, 2u}, {98, kClient}, {101, {}}}, TalkState::Idle, nullptr, 0, 1, 1},
    TalkCase{"OffWhenChannelReady", true, TalkState::ChannelReady, Event::ButtonOff, 0,
             {{98, kClient}, {101, {}}}, TalkState::Idle, nullptr, 0, 0, 0},
    TalkCase{"OffWhileRequested", true, TalkState::Requested, Event::ButtonOff, 0, {}, TalkState::Requested, nullptr, 0, 0, 0},
    TalkCase{"LinkReadyLoggedIn", true, TalkState::Requested, Event::LinkReady, 0, {{97, kClient}},
             TalkState::ChannelReady, nullptr, 0, 0, 0},
    TalkCase{"LinkReadyNotLoggedIn", false, TalkState::Idle, Event::LinkReady, 0, {}, TalkState::ChannelReady, nullptr, 0, 0, 0},
    TalkCase{"LinkClosed", true, TalkState::Talking, Event::LinkClosed, 0, {{101, {}}}, TalkState::Idle, nullptr, 0, 1, 0},
    TalkCase{"Reply97Accepted", true, TalkState::ChannelReady, Event::Reply97, 1, {{100, 1u}}, TalkState::Talking,
             "TWOWAY AUDIO CONNECTION SUCCESS", 1, 0, 0},
    TalkCase{"Reply97Busy", true, TalkState::ChannelReady, Event::Reply97, 2, {{100, 1u}}, TalkState::ChannelReady,
             nullptr, 0, 0, 0},
    TalkCase{"Reply97Failed", true, TalkState::ChannelReady, Event::Reply97, 0, {}, TalkState::ChannelReady,
             "TWOWAY AUDIO CONNECTION FAILURE", 0, 0, 0},
    TalkCase{"Reply97Other", true, TalkState::ChannelReady, Event::Reply97, 9, {}, TalkState::ChannelReady, nullptr, 0, 0, 0},
    TalkCase{"Reply97NotLoggedIn", false, TalkState::Idle, Event::Reply97, 1, {}, TalkState::Idle, nullptr, 0, 0, 0},
    TalkCase{"Reply97Short", true, TalkState::ChannelReady, Event::Short97, 0, {}, TalkState::ChannelReady, nullptr, 0, 0, 0},
    TalkCase{"Reply98", true, TalkState::Talking, Event::Reply98, 0, {{101, {}}}, TalkState::Idle, nullptr, 0, 0, 0},
    TalkCase{"Reply100Talk", true, TalkState::ChannelReady, Event::Reply100, 1, {}, TalkState::Talking, nullptr, 0, 0, 0},
    TalkCase{"Reply100Stop", true, TalkState::Talking, Event::Reply100, 2, {{98, kClient}}, TalkState::Closing,
             nullptr, 0, 0, 0},
    TalkCase{"Reply100Other", true, TalkState::Talking, Event::Reply100, 3, {}, TalkState::Talking, nullptr, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using TalkSafety = SessionFixture;

// The operator switched talk off while the request was still pending; the
// recorder's later acceptance must not open the microphone behind his back.
TEST_F(TalkSafety, AcceptanceAfterTheButtonWentOffEndsTheTalk)
{
    loginWith(loginReply(1, 16, 6, kClient));
    ui.setButtonOn(button::Talk, true);
    click(button::Talk);
    // The OffWhileRequested row shows this click sends nothing and leaves the state Requested, so
    // the acceptance below is the session's first chance to act on it.
    ui.setButtonOn(button::Talk, false);
    click(button::Talk);
    message(msg::LINK_TALK_READY);
    link.clearSent();
    const int micStarts = media.micStarts;

    // The expected answer is 98 with the client id and then 101, with no microphone start, no
    // success text, and the state back to Idle.
    packet(packet::TalkOpen, u32Payload(1));

    const auto sent = link.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 98);
    EXPECT_EQ(sent[0].u32(0), kClient);
    EXPECT_EQ(sent[1].type, 101);
    EXPECT_EQ(media.micStarts, micStarts);
    EXPECT_EQ(session->talkState(), TalkState::Idle);
    EXPECT_FALSE(hasStatus("TWOWAY AUDIO CONNECTION SUCCESS"));
}

// A link that drops while talking must not leave the microphone running into
// the next session.
TEST_F(TalkSafety, DroppedLinkWhileTalkingStopsTheMicrophone)
{
    loginWith(loginReply(1, 16, 6, kClient));
    ui.setButtonOn(button::Talk, true);
    click(button::Talk);
    message(msg::LINK_TALK_READY);
    packet(packet::TalkOpen, u32Payload(1));
    ASSERT_EQ(session->talkState(), TalkState::Talking);
    const int micStops = media.micStops;
    const int soundStops = media.soundStops;

    // Unlike a talk-channel close, this is the whole link dropping. It still has to end talking
    // and stop the microphone and sound once each.
    message(msg::LINK_CLOSED);

    EXPECT_EQ(session->talkState(), TalkState::Idle);
    EXPECT_EQ(media.micStops, micStops + 1);
    EXPECT_EQ(media.soundStops, soundStops + 1);
    EXPECT_FALSE(ui.buttonOn(button::Talk));
}

} // namespace
} // namespace viewer::test
