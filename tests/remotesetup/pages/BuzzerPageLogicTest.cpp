// The buzzer page's decisions over a logged-in worker and a scripted link:
// each switch reaches its own byte of the system section and nothing else.
#include "PageLogicRig.h"

#include "remotesetup/pages/BuzzerPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <gtest/gtest.h>

#include <string>

using namespace vordel::remotesetup;
using namespace vordel::remotesetup::test;

namespace {

using Rig = PageLogicRig<BuzzerPageLogic>;
using Case = PageEditCase<BuzzerPageLogic>;

// Key and alarm beep, video loss and motion do not; the interval and
// time-out bytes around them hold values of their own.
void recorder(SectionBytes& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::uint8_t>(0x30 + i % 50);
    s[kBuzzerOffset] = 1;
    s[kBuzzerOffset + 1] = 0;
    s[kBuzzerOffset + 2] = 1;
    s[kBuzzerOffset + 3] = 0;
}

TEST(BuzzerPageFill, EachBoxShowsItsByte)
{
    SkinPackSetupSkin skin;
    Rig rig(SECTION_SYSTEM, SessionFacts{16, 2, 0}, [](SectionBytes& s) {
        recorder(s);
        s[kBuzzerOffset + 2] = 2;  // any nonzero byte beeps
    });
    EXPECT_TRUE(rig.page.on(BuzzerEvent::Key));
    EXPECT_FALSE(rig.page.on(BuzzerEvent::VideoLoss));
    EXPECT_TRUE(rig.page.on(BuzzerEvent::Alarm));
    EXPECT_FALSE(rig.page.on(BuzzerEvent::Motion));
    EXPECT_EQ(BuzzerPageLogic::boxText(skin, true), u"ON");
    EXPECT_EQ(BuzzerPageLogic::boxText(skin, false), u"OFF");
}

class BuzzerPageEdits : public ::testing::TestWithParam<Case> {};

TEST_P(BuzzerPageEdits, UpdateSendsTheFourSwitches)
{
    Rig::run(SECTION_SYSTEM, 2, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuzzerPageEdits,
    ::testing::Values(
        Case{"KeyOff", 16, recorder, [](BuzzerPageLogic& p) { p.setOn(BuzzerEvent::Key, false); },
             [](SectionBytes& s) { s[kBuzzerOffset] = 0; }},
        Case{"VideoLossOn", 16, recorder, [](BuzzerPageLogic& p) { p.setOn(BuzzerEvent::VideoLoss, true); },
             [](SectionBytes& s) { s[kBuzzerOffset + 1] = 1; }},
        Case{"AlarmOff", 16, recorder, [](BuzzerPageLogic& p) { p.setOn(BuzzerEvent::Alarm, false); },
             [](SectionBytes& s) { s[kBuzzerOffset + 2] = 0; }},
        Case{"MotionOn", 16, recorder, [](BuzzerPageLogic& p) { p.setOn(BuzzerEvent::Motion, true); },
             [](SectionBytes& s) { s[kBuzzerOffset + 3] = 1; }},
        Case{"AllFlipped", 4, recorder,
             [](BuzzerPageLogic& p) {
                 for (BuzzerEvent e : BuzzerPageLogic::kEvents)
                     p.setOn(e, !p.on(e));
             },
             [](SectionBytes& s) {
                 s[kBuzzerOffset] = 0;
                 s[kBuzzerOffset + 1] = 1;
                 s[kBuzzerOffset + 2] = 0;
                 s[kBuzzerOffset + 3] = 1;
             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
