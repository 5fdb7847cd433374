// What a page writes and what the recorder accepts agree: values a recorder
// may hold (an overwrite switch other than 0 or 1, a recording quality
// outside 2..4, a menu time-out of 120 s) are written by their pages so that
// the recorder simulator accepts them and the session stays logged in, and
// what the recorder cannot take is refused by the page before anything is
// sent. The pages' logic runs over the setup window's session control and
// the real link library (no widgets, so the sanitizer tree runs it too).
#include "SetupControlE2e.h"

#include "remotesetup/pages/IntervalPageLogic.h"
#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/PasswordPageLogic.h"
#include "remotesetup/pages/RecordConfigPageLogic.h"

#include "common/ByteWriter.h"

#include <map>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::SetupControlE2e;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Sections = SetupControlE2e::Sections;
using BuzzerLogic = MenuPageLogic<BuzzerPageData, &CWork::readBuzzer, &CWork::writeBuzzer>;

// The pages of one session, filled from the recorder's menu.
struct Pages {
    explicit Pages(PageSession& session)
        : interval(session), record(session), password(session, skin), buzzer(session)
    {
    }
    bool fill() { return interval.fill() && record.fill() && password.fill() && buzzer.fill(); }

    SkinPackSetupSkin skin;
    IntervalPageLogic interval;
    RecordConfigPageLogic record;
    PasswordPageLogic password;
    BuzzerLogic buzzer;
};

// The operator's change on `page`, then UPDATE.
void changeAndUpdate(SetupPageLogic& page, const std::function<void()>& change)
{
    change();
    page.userChanged();
    page.update();
}

struct AgreementRow {
    const char* name;
    std::function<void(Sections&)> held;     // what the recorder holds before the session
    std::function<void(Pages&)> act;          // the operator's changes and UPDATEs
    std::function<void(Sections&)> stored;   // what it holds afterwards (from before)
    std::size_t writes;                       // menu sections the pages sent (0: refused by the page)
};

void PrintTo(const AgreementRow& row, std::ostream* os)
{
    *os << row.name;
}

class PageAgreementE2e : public SetupControlE2e, public ::testing::WithParamInterface<AgreementRow> {
public:
    void TearDown() override
    {
        pages.reset();
        SetupControlE2e::TearDown();
    }

    // A recorder holding `held`, connected, with the pages filled from its menu.
    void startWith(const std::function<void(Sections&)>& held)
    {
        start();
        Sections sections = recorderSections();
        held(sections);
        for (const auto& [number, bytes] : sections)
            ASSERT_NO_FATAL_FAILURE(store(number, bytes));
        ASSERT_TRUE(connectToPages());
        pages = std::make_unique<Pages>(*control);
        ASSERT_TRUE(pages->fill());
    }

    std::unique_ptr<Pages> pages;
};

TEST_P(PageAgreementE2e, TheRecorderTakesWhatThePageWritesOrThePageSendsNothing)
{
    const AgreementRow& row = GetParam();
    startWith(row.held);
    const Sections before = recorderSections();
    const std::uint64_t sentBefore = sim->stats().menuWritesStored + sim->stats().menuWritesRefused;

    row.act(*pages);
    SetupPageLogic* const all[] = {&pages->interval, &pages->record, &pages->password, &pages->buzzer};
    ASSERT_TRUE(pumpUntil([&] {
        return std::none_of(std::begin(all), std::end(all),
                            [](const SetupPageLogic* page) { return page->result() == PageResult::Sending; });
    }));

    EXPECT_EQ(sim->stats().appliesRejected, 0u);
    EXPECT_NE(control->loggedInWorker(), nullptr) << "the session ended";
    EXPECT_EQ(sim->stats().menuWritesStored + sim->stats().menuWritesRefused - sentBefore, row.writes);
    for (const SetupPageLogic* page : all) {
        if (page->result() != PageResult::None) {  // the pages written
            EXPECT_EQ(page->result(), PageResult::Complete);
        }
    }
    Sections expected = before;
    row.stored(expected);
    const Sections after = recorderSections();
    for (const auto& [number, bytes] : expected)
        EXPECT_EQ(after.at(number), bytes) << "section " << number;
}

void putU32(Bytes& bytes, std::uint32_t value)
{
    vordel::putU32(bytes.data(), value);
}

constexpr std::size_t kTimeoutAt = 30;

INSTANTIATE_TEST_SUITE_P(
    Table, PageAgreementE2e,
    ::testing::Values(
        // The overwrite switch goes back as exactly 1 or 0.
        AgreementRow{"OverwriteHeldAsTwoGoesBackAsOne", [](Sections& s) { putU32(s[18], 2); },
                     [](Pages& p) { changeAndUpdate(p.record, [&] { p.record.setRateIndex(0, 0); }); },
                     [](Sections& s) {
                         putU32(s[18], 1);
                         s[3][3] = 3;
                     },
                     2},
        AgreementRow{"OverwriteHeldAsSevenSwitchedOffGoesBackAsZero", [](Sections& s) { putU32(s[18], 7); },
                     [](Pages& p) { changeAndUpdate(p.record, [&] { p.record.setOverwrite(false); }); },
                     [](Sections& s) { putU32(s[18], 0); }, 2},
        // A quality the list lacks goes back unchanged unless one is chosen.
        AgreementRow{"QualitiesHeldOutsideTheListGoBackUnchanged",
                     [](Sections& s) {
                         s[3][2] = 0;
                         s[3][12 + 2] = 9;
                     },
                     [](Pages& p) { changeAndUpdate(p.record, [&] { p.record.setRateIndex(1, 4); }); },
                     [](Sections& s) { s[3][12 + 3] = 30; }, 2},
        AgreementRow{"QualityHeldOutsideTheListReplacedWhenChosen", [](Sections& s) { s[3][24 + 2] = 1; },
                     [](Pages& p) { changeAndUpdate(p.record, [&] { p.record.setQualityIndex(2, 2); }); },
                     [](Sections& s) { s[3][24 + 2] = 4; }, 2},
        // A menu time-out of 120 s: a buzzer write carries it, the interval page writes 10.
        AgreementRow{"TimeoutHeldAs120BuzzerWriteThenIntervalWrite",
                     [](Sections& s) { vordel::putU16(s[15].data() + kTimeoutAt, 120); },
                     [](Pages& p) {
                         changeAndUpdate(p.buzzer, [&] { p.buzzer.working().setBuzzer(BuzzerEvent::Alarm, 0); });
                         changeAndUpdate(p.interval, [&] { p.interval.setInterval(SwitchingInterval::Pip, 9); });
                     },
                     [](Sections& s) {
                         s[15][24] = 0;
                         s[15][19] = 9;
                         vordel::putU16(s[15].data() + kTimeoutAt, 10);
                     },
                     2},
        AgreementRow{"TimeoutHeldAs120KeptByTheBuzzerWrite",
                     [](Sections& s) { vordel::putU16(s[15].data() + kTimeoutAt, 120); },
                     [](Pages& p) {
                         changeAndUpdate(p.buzzer, [&] { p.buzzer.working().setBuzzer(BuzzerEvent::Key, 0); });
                     },
                     [](Sections& s) { s[15][22] = 0; }, 1},
        // What the recorder cannot take never leaves the page.
        AgreementRow{"PasswordOfLettersRefusedByThePage", [](Sections&) {},
                     [](Pages& p) {
                         p.password.typed(PasswordEdit::New);
                         p.password.change("", "12a", "12a");
                     },
                     [](Sections&) {}, 0},
        AgreementRow{"QualityNotInTheListNeverChosen", [](Sections&) {},
                     [](Pages& p) {
                         p.record.setQualityIndex(0, 3);
                         p.record.setQualityIndex(0, -1);
                         changeAndUpdate(p.record, [&] { p.record.setOverwrite(true); });
                     },
                     [](Sections&) {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
