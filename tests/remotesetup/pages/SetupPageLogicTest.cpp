// The page contract over a real worker and a scripted link: fill, the
// modified flag, UPDATE and what the operator is told, and the apply tracker.
#include "WorkerSession.h"

#include "remotesetup/pages/ApplyTracker.h"
#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/PlaceholderPageLogic.h"
#include "remotesetup/pages/SetupPageInfo.h"
#include "remotesetup/session/CWork.h"

#include "platform/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::FakeSetupLink;
using vordel::remotesetup::test::kBuzzerOffset;
using vordel::remotesetup::test::WorkerSession;

namespace {

using BuzzerLogic = MenuPageLogic<BuzzerPageData, &CWork::readBuzzer, &CWork::writeBuzzer>;
using RecordConfigLogic =
    MenuPageLogic<RecordConfigPageData, &CWork::readRecordConfig, &CWork::writeRecordConfig, 2>;

class SetupPageLogicTest : public ::testing::Test {
public:
    void SetUp() override
    {
        session.logIn();
        // The observer is set before fill, so the change notice fill raises is counted too.
        page.setChangeObserver([this] { ++notices; });
        ASSERT_TRUE(page.fill());
    }

    // An operator's edit: the motion buzzer off.
    void edit()
    {
        // userChanged is what marks the page modified. It is called after the working copy
        // changes, as a page's control would call it.
        page.working().setBuzzer(BuzzerEvent::Motion, 0);
        page.userChanged();
    }

    WorkerSession session;
    BuzzerLogic page{session};
    // Counts calls of the change observer.
    int notices = 0;
};

TEST_F(SetupPageLogicTest, FillCopiesTheSectionAndLeavesUpdateOff)
{
    // After fill, pageData and working both hold the section's values (1 for key and motion),
    // nothing is modified and there is no result yet.
    EXPECT_TRUE(page.hasData());
    EXPECT_EQ(page.pageData().buzzer(BuzzerEvent::Key), 1);
    EXPECT_EQ(page.working().buzzer(BuzzerEvent::Motion), 1);
    EXPECT_FALSE(page.modified());
    EXPECT_FALSE(page.updateAllowed());
    EXPECT_EQ(page.result(), PageResult::None);
    EXPECT_EQ(page.facts().recorderType, 2u);
    EXPECT_GE(notices, 1);
}

TEST_F(SetupPageLogicTest, OnlyTheOperatorsChangesCount)
{
    {
        // While a Loading guard lives, userChanged counts as the page showing its values, so the
        // page stays unmodified.
        SetupPageLogic::Loading loading(page);
        page.userChanged();  // the page showing its values
    }
    EXPECT_FALSE(page.modified());
    EXPECT_FALSE(page.updateAllowed());
    edit();
    EXPECT_TRUE(page.modified());
    EXPECT_TRUE(page.updateAllowed());
}

// Each row gives the answers the recorder sends after the write, whether the session then ends,
// and the result and text the page must then show.
struct UpdateCase {
    const char* name;
    std::vector<std::uint32_t> answers;  // the recorder's apply answers, in order
    bool sessionEndsAfter;
    PageResult result;
    const char16_t* text;
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupPageUpdate : public SetupPageLogicTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(SetupPageUpdate, WritesTheWorkingCopyAndSaysHowItEnded)
{
    edit();
    // update sends the working copy as one SECTION_SYSTEM write and adopts it as pageData. It
    // clears modified, so UPDATE stays off until the next edit. Byte kBuzzerOffset + 3 carries the
    // motion buzzer just cleared, while the byte at kBuzzerOffset keeps 1.
    EXPECT_EQ(page.update(), PageResult::Sending);
    EXPECT_FALSE(page.modified());
    EXPECT_FALSE(page.updateAllowed());
    ASSERT_EQ(session.script->writes.size(), 1u);
    EXPECT_EQ(session.script->writes[0].section, SECTION_SYSTEM);
    EXPECT_EQ(session.script->writes[0].data[kBuzzerOffset + 3], 0);
    EXPECT_EQ(session.script->writes[0].data[kBuzzerOffset], 1);
    EXPECT_EQ(page.pageData().buzzer(BuzzerEvent::Motion), 0);

    for (const std::uint32_t answer : GetParam().answers)
        session.answer(answer);
    if (GetParam().sessionEndsAfter)
        session.end();
    EXPECT_EQ(page.result(), GetParam().result);
    EXPECT_EQ(page.resultText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupPageUpdate,
    ::testing::Values(UpdateCase{"accepted", {1}, false, PageResult::Complete, u"UPDATE COMPLETE"},
                      UpdateCase{"refused", {0}, true, PageResult::Refused, u"UPDATE REFUSED BY THE DVR"},
                      UpdateCase{"link ended first", {}, true, PageResult::LinkEnded,
                                 u"CONNECTION ENDED BEFORE THE DVR ANSWERED"},
                      UpdateCase{"no answer yet", {}, false, PageResult::Sending, u"SENDING UPDATE..."}));

TEST_F(SetupPageLogicTest, NothingIsWrittenWithoutASessionOrWithoutWholeData)
{
    edit();
    // A write the scripted session reports as failed gives NotSent, and no apply packet goes out.
    session.script->writeResultBySection[SECTION_SYSTEM] = 0;
    EXPECT_EQ(page.update(), PageResult::NotSent);
    EXPECT_TRUE(session.script->sentOfType(PACKET_APPLY).empty());

    session.end();
    // Once the session has ended and the page is told, edits no longer enable UPDATE, and update
    // returns NotConnected without writing.
    page.sessionEnded();
    EXPECT_FALSE(page.updateAllowed());
    edit();
    EXPECT_FALSE(page.updateAllowed());
    session.script->writes.clear();
    EXPECT_EQ(page.update(), PageResult::NotConnected);
    EXPECT_TRUE(session.script->writes.empty());

    // A section that arrived short: no data, so nothing to write back.
    session.script->readLengthBySection[SECTION_SYSTEM] = 100;
    session.script->window = nullptr;
    session.logIn();
    // A 100-byte read is too short, so fill fails with NoData. Later edits then neither enable
    // UPDATE nor write anything.
    EXPECT_FALSE(page.fill());
    EXPECT_EQ(page.result(), PageResult::NoData);
    edit();
    EXPECT_FALSE(page.updateAllowed());
    EXPECT_EQ(page.update(), PageResult::NoData);
    EXPECT_TRUE(session.script->writes.empty());
}

TEST(SetupPageLogic, AWriteWithTwoNoticesIsCompleteOnlyAfterBothAnswers)
{
    WorkerSession session;
    session.logIn();
    RecordConfigLogic page(session);
    ASSERT_TRUE(page.fill());
    page.working().setOverwrite(1);
    page.userChanged();
    // This page's write needs two apply answers, so after the first answer it still reads Sending.
    EXPECT_EQ(page.update(), PageResult::Sending);
    session.answer(1);
    EXPECT_EQ(page.result(), PageResult::Sending);
    session.answer(1);
    EXPECT_EQ(page.result(), PageResult::Complete);
}

TEST(SetupPageLogic, APlaceholderNeverOffersUpdate)
{
    WorkerSession session;
    session.logIn();
    PlaceholderPageLogic page(session);
    // fill succeeds and userChanged is accepted, yet update writes nothing and never ends as
    // Complete.
    EXPECT_TRUE(page.fill());
    page.userChanged();
    page.update();
    EXPECT_TRUE(session.script->writes.empty());
    EXPECT_NE(page.result(), PageResult::Complete);
}

// ---- the apply tracker -------------------------------------------------------

struct Recorded final : ApplyListener {
    // Keeps each outcome applyFinished hands over, in order.
    std::vector<ApplyOutcome> outcomes;
    void applyFinished(ApplyOutcome outcome) override { outcomes.push_back(outcome); }
};

TEST(ApplyTracker, MatchesAnswersToWritesInOrder)
{
    ApplyTracker tracker;
    Recorded a, b, c;
    // expect queues a listener with the number of answers it needs, and answers are taken strictly
    // in queue order. a takes the first answer. b takes the second, then the 0 refuses it.
    // sessionEnded ends c, and an answer with nobody waiting is ignored.
    tracker.expect(a, 1);
    tracker.expect(b, 2);
    tracker.expect(c, 1);
    tracker.onApplyResult(1);
    tracker.onApplyResult(1);
    EXPECT_EQ(a.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Accepted});
    EXPECT_TRUE(b.outcomes.empty());
    tracker.onApplyResult(0);
    EXPECT_EQ(b.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Refused});
    tracker.sessionEnded();
    EXPECT_EQ(c.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::LinkEnded});
    EXPECT_EQ(tracker.waiting(), 0u);
    tracker.onApplyResult(1);  // nobody waits: ignored
}

TEST(ApplyTracker, AForgottenWriteStillTakesItsAnswer)
{
    ApplyTracker tracker;
    Recorded gone, next;
    tracker.expect(gone, 1);
    tracker.expect(next, 1);
    // forget drops the listener but keeps its place in the queue. The next answer is used up for
    // it and reaches nobody, and next gets only the answer after that.
    tracker.forget(gone);
    tracker.onApplyResult(0);  // the answer to the forgotten write
    EXPECT_TRUE(gone.outcomes.empty());
    EXPECT_TRUE(next.outcomes.empty());
    tracker.onApplyResult(1);
    EXPECT_EQ(next.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Accepted});
}

TEST(SetupPageInfo, TheTableOrdersThePagesByTabAsTheWindowAddsThem)
{
    std::array<int, kSetupTabCount> next{};
    // Each page's id must equal its index in kSetupPages, and setupPageInfo(id) must return that
    // same entry. tabIndex must count up from 0 within each tab in table order, which the
    // post-increment of next checks. The tabs end with 7, 3 and 1 pages.
    for (std::size_t i = 0; i < kSetupPages.size(); ++i) {
        const SetupPageInfo& info = kSetupPages[i];
        EXPECT_EQ(static_cast<std::size_t>(info.id), i);
        EXPECT_EQ(info.tabIndex, next[static_cast<std::size_t>(info.tab)]++) << info.className;
        EXPECT_EQ(&setupPageInfo(info.id), &info);
    }
    EXPECT_EQ(next, (std::array<int, kSetupTabCount>{7, 3, 1}));
}

} // namespace
