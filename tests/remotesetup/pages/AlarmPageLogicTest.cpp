// The alarm page's decisions over a logged-in worker and a scripted link:
// which recorders show the relay row, the relay output a selected camera
// gets, the input type and the duration limits, and what UPDATE sends.
#include "ChannelBytes.h"
#include "PageLogicRig.h"

#include "remotesetup/pages/AlarmPageLogic.h"

#include <gtest/gtest.h>

#include <string>

using namespace vordel::remotesetup;
using namespace vordel::remotesetup::test;

namespace {

namespace ch = layout::channel;
using Rig = PageLogicRig<AlarmPageLogic>;
using Case = PageEditCase<AlarmPageLogic>;

// Relays off, NORMAL OPEN, 10 s for every camera.
void recorderDefaults(SectionBytes& s)
{
    for (std::size_t n = 0; n < ch::kEntries; ++n) {
        s[channelByte(n, ch::kAlarmRelay)] = 0;
        s[channelByte(n, ch::kAlarmInputType)] = 0;
        s[channelByte(n, ch::kAlarmDuration)] = 10;
    }
}

TEST(AlarmPageRelayRow, RecorderTypesOneTwoAndFiveHaveNone)
{
    for (std::uint32_t type = 0; type <= 6; ++type) {
        Rig rig(SECTION_CHANNEL_SETUP, SessionFacts{16, type, 0}, recorderDefaults);
        EXPECT_EQ(rig.page.relayRowShown(), type != 1 && type != 2 && type != 5) << "type " << type;
    }
}

TEST(AlarmPageFill, ShowsCameraZeroWithoutTouchingItsRelay)
{
    Rig rig(SECTION_CHANNEL_SETUP, SessionFacts{16, 3, 0}, [](SectionBytes& s) {
        recorderDefaults(s);
        s[channelByte(0, ch::kAlarmInputType)] = 1;
        s[channelByte(0, ch::kAlarmDuration)] = 42;
        s[channelByte(1, ch::kAlarmInputType)] = 7;  // no such type
    });
    EXPECT_EQ(rig.page.camera(), 0);
    EXPECT_EQ(rig.page.inputType(), 1);
    EXPECT_EQ(rig.page.duration(), 42);
    EXPECT_EQ(rig.page.working().relay(0), 0);
    rig.page.selectCamera(1);
    EXPECT_EQ(rig.page.inputType(), std::nullopt);
    rig.page.selectCamera(16);  // not a camera of the recorder
    EXPECT_EQ(rig.page.camera(), 1);
}

class AlarmPageEdits : public ::testing::TestWithParam<Case> {};

TEST_P(AlarmPageEdits, UpdateSendsWhatThePageShows)
{
    Rig::run(SECTION_CHANNEL_SETUP, 3, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlarmPageEdits,
    ::testing::Values(
        // Every camera the operator selects gets relay output 1; the others keep theirs.
        Case{"SelectedCameraGetsRelayOne", 16, recorderDefaults, [](AlarmPageLogic& p) { p.selectCamera(3); },
             [](SectionBytes& s) { s[channelByte(3, ch::kAlarmRelay)] = 1; }},
        Case{"RelayClickSetsOneEvenWhenCleared", 16, recorderDefaults, [](AlarmPageLogic& p) { p.relayClicked(); },
             [](SectionBytes& s) { s[channelByte(0, ch::kAlarmRelay)] = 1; }},
        Case{"InputTypeOfTheCurrentCamera", 16, recorderDefaults,
             [](AlarmPageLogic& p) {
                 p.selectCamera(2);
                 p.setInputType(2);
                 p.setInputType(3);  // not in the list: ignored
             },
             [](SectionBytes& s) {
                 s[channelByte(2, ch::kAlarmRelay)] = 1;
                 s[channelByte(2, ch::kAlarmInputType)] = 2;
             }},
        Case{"DurationBelowFiveIsFive", 16, recorderDefaults, [](AlarmPageLogic& p) { p.setDuration(4); },
             [](SectionBytes& s) { s[channelByte(0, ch::kAlarmDuration)] = 5; }},
        Case{"DurationAboveNinetyNineIsNinetyNine", 16, recorderDefaults,
             [](AlarmPageLogic& p) { p.setDuration(100); },
             [](SectionBytes& s) { s[channelByte(0, ch::kAlarmDuration)] = 99; }},
        Case{"DurationEdgesKept", 16, recorderDefaults,
             [](AlarmPageLogic& p) {
                 p.setDuration(99);
                 p.selectCamera(1);
                 p.setDuration(5);
             },
             [](SectionBytes& s) {
                 s[channelByte(0, ch::kAlarmDuration)] = 99;
                 s[channelByte(1, ch::kAlarmRelay)] = 1;
                 s[channelByte(1, ch::kAlarmDuration)] = 5;
             }},
        // A duration the recorder could not take is shown, and written, inside 5..99.
        Case{"StoredDurationsOutsideTheRangeAreHeld", 16,
             [](SectionBytes& s) {
                 recorderDefaults(s);
                 s[channelByte(4, ch::kAlarmDuration)] = 0;
                 s[channelByte(9, ch::kAlarmDuration)] = 200;
             },
             [](AlarmPageLogic&) {},
             [](SectionBytes& s) {
                 s[channelByte(4, ch::kAlarmDuration)] = 5;
                 s[channelByte(9, ch::kAlarmDuration)] = 99;
             }},
        Case{"SixCamerasOnlyTheirEntries", 6,
             [](SectionBytes& s) {
                 recorderDefaults(s);
                 s[channelByte(7, ch::kAlarmDuration)] = 200;  // not a camera of this recorder: carried
             },
             [](AlarmPageLogic& p) {
                 p.selectCamera(5);
                 p.setDuration(30);
                 p.selectCamera(6);  // not a camera of the recorder: still camera 5
                 p.setDuration(31);
             },
             [](SectionBytes& s) {
                 s[channelByte(5, ch::kAlarmRelay)] = 1;
                 s[channelByte(5, ch::kAlarmDuration)] = 31;
             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
