// The event popup page's decisions over a logged-in worker and a scripted
// link: popup switching both events, at least one event kept while popup is
// on, the dwell limits, and what UPDATE sends.
#include "ChannelBytes.h"
#include "PageLogicRig.h"

#include "remotesetup/pages/EventPopupPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <gtest/gtest.h>

#include <string>

using namespace vordel::remotesetup;
using namespace vordel::remotesetup::test;

namespace {

namespace ch = layout::channel;
using Rig = PageLogicRig<EventPopupPageLogic>;
using Case = PageEditCase<EventPopupPageLogic>;

// Popup on for both events, 5 s, on every camera.
void popupOn(SectionBytes& s)
{
    // Every entry up to ch::kEntries is set, not just the cameras a case counts, so the same
    // fixture serves the 16- and 6-camera cases. Bytes of cameras a recorder lacks then show
    // whether UPDATE leaves them alone.
    for (std::size_t n = 0; n < ch::kEntries; ++n) {
        s[channelByte(n, ch::kPopup)] = 1;
        s[channelByte(n, ch::kPopupAlarm)] = 1;
        s[channelByte(n, ch::kPopupMotion)] = 1;
        // A dwell of 5 lies inside 1..99, so no case sees a dwell changed unless its edit or its
        // own store sets one outside that range.
        s[channelByte(n, ch::kPopupDwell)] = 5;
    }
}

// Popup off with both event flags still set, as a new recorder has it.
void popupOffFlagsSet(SectionBytes& s)
{
    // Building on popupOn keeps the event flags and dwell equal to the popup-on fixture, so the
    // two differ only in the popup byte.
    popupOn(s);
    for (std::size_t n = 0; n < ch::kEntries; ++n)
        s[channelByte(n, ch::kPopup)] = 0;
}

TEST(EventPopupPageTexts, EventBoxCaptions)
{
    // Each caption is followed by ON or OFF for the state passed in, as the two expectations show.
    SkinPackSetupSkin skin;
    EXPECT_EQ(EventPopupPageLogic::eventText(skin, EventPopupPageLogic::kCaptionAlarm, true), u"ALARM ON");
    EXPECT_EQ(EventPopupPageLogic::eventText(skin, EventPopupPageLogic::kCaptionMotion, false), u"MOTION OFF");
}

TEST(EventPopupPageShow, ACameraWithPopupOffShowsNoEventsAndDisabledBoxes)
{
    // The leading 16 is the camera count, as in the Case table. Only camera 2 has popup on, and
    // every camera keeps both event flags set in its bytes.
    Rig rig(SECTION_CHANNEL_SETUP, SessionFacts{16, 2, 0}, [](SectionBytes& s) {
        popupOffFlagsSet(s);
        s[channelByte(2, ch::kPopup)] = 1;
    });
    // After the fill the page shows camera 0. Its popup is off, so both events read false and the
    // boxes are disabled, although the stored flags are 1.
    EXPECT_FALSE(rig.page.popup());
    EXPECT_FALSE(rig.page.eventsEnabled());
    EXPECT_FALSE(rig.page.alarmEvent());
    EXPECT_FALSE(rig.page.motionEvent());
    // Selecting camera 2, whose popup is on, enables the boxes and shows its stored flags.
    rig.page.selectCamera(2);
    EXPECT_TRUE(rig.page.eventsEnabled());
    EXPECT_TRUE(rig.page.alarmEvent());
    EXPECT_TRUE(rig.page.motionEvent());
}

class EventPopupPageEdits : public ::testing::TestWithParam<Case> {};

TEST_P(EventPopupPageEdits, UpdateSendsWhatThePageShows)
{
    // Each Case gives a name, a camera count, the stored bytes, the operator's edit, and the bytes
    // expected to differ in what UPDATE sends.
    Rig::run(SECTION_CHANNEL_SETUP, 2, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventPopupPageEdits,
    ::testing::Values(
        // Showing a camera whose popup is off clears its events (camera 0 at fill,
        // camera 3 when selected); cameras never shown keep theirs.
        Case{"ShownCamerasWithPopupOffLoseTheirEvents", 16, popupOffFlagsSet,
             [](EventPopupPageLogic& p) { p.selectCamera(3); },
             [](SectionBytes& s) {
                 // Only cameras 0 and 3 lose their flags. Camera 0 is shown by the fill and camera
                 // 3 by the selection, and no other camera is ever shown.
                 for (std::size_t n : {0u, 3u}) {
                     s[channelByte(n, ch::kPopupAlarm)] = 0;
                     s[channelByte(n, ch::kPopupMotion)] = 0;
                 }
             }},
        Case{"PopupOffClearsBothEvents", 16, popupOn, [](EventPopupPageLogic& p) { p.setPopup(false); },
             [](SectionBytes& s) {
                 // The edit acts on camera 0, the camera the fill shows.
                 s[channelByte(0, ch::kPopup)] = 0;
                 s[channelByte(0, ch::kPopupAlarm)] = 0;
                 s[channelByte(0, ch::kPopupMotion)] = 0;
             }},
        Case{"PopupOnSetsBothEvents", 16, popupOffFlagsSet,
             [](EventPopupPageLogic& p) {
                 p.selectCamera(1);
                 p.setPopup(true);
             },
             [](SectionBytes& s) {
                 s[channelByte(0, ch::kPopupAlarm)] = 0;  // camera 0 was shown with popup off
                 s[channelByte(0, ch::kPopupMotion)] = 0;
                 // Camera 1's alarm and motion bytes are already 1 in popupOffFlagsSet, so
                 // switching popup on changes only its popup byte.
                 s[channelByte(1, ch::kPopup)] = 1;
             }},
        Case{"ClearingAlarmKeepsMotion", 16,
             [](SectionBytes& s) {
                 popupOn(s);
                 // With motion stored off, alarm is the only event on, so clearing it would leave
                 // none. The page then switches motion on, which is why motion's expected byte
                 // differs from the stored 0.
                 s[channelByte(0, ch::kPopupMotion)] = 0;
             },
             [](EventPopupPageLogic& p) { p.setAlarmEvent(false); },
             [](SectionBytes& s) {
                 s[channelByte(0, ch::kPopupAlarm)] = 0;
                 s[channelByte(0, ch::kPopupMotion)] = 1;
             }},
        Case{"ClearingMotionKeepsAlarm", 16,
             [](SectionBytes& s) {
                 popupOn(s);
                 // The mirror of the case above: clearing motion, the only event on, turns alarm
                 // on.
                 s[channelByte(0, ch::kPopupAlarm)] = 0;
             },
             [](EventPopupPageLogic& p) { p.setMotionEvent(false); },
             [](SectionBytes& s) {
                 s[channelByte(0, ch::kPopupAlarm)] = 1;
                 s[channelByte(0, ch::kPopupMotion)] = 0;
             }},
        Case{"DwellBelowOneIsOne", 16, popupOn, [](EventPopupPageLogic& p) { p.setDwell(0); },
             [](SectionBytes& s) { s[channelByte(0, ch::kPopupDwell)] = 1; }},
        Case{"DwellAboveNinetyNineIsNinetyNine", 16, popupOn, [](EventPopupPageLogic& p) { p.setDwell(100); },
             [](SectionBytes& s) { s[channelByte(0, ch::kPopupDwell)] = 99; }},
        Case{"DwellEdgesKept", 16, popupOn,
             [](EventPopupPageLogic& p) {
                 // Dwell is kept per camera. Setting 1 on camera 0 and then 99 on camera 15, the
                 // last of 16, checks both ends and that each camera keeps its own value.
                 p.setDwell(1);
                 p.selectCamera(15);
                 p.setDwell(99);
             },
             [](SectionBytes& s) {
                 s[channelByte(0, ch::kPopupDwell)] = 1;
                 s[channelByte(15, ch::kPopupDwell)] = 99;
             }},
        // A dwell time the recorder could not take is shown, and written, inside 1..99.
        Case{"StoredDwellsOutsideTheRangeAreHeld", 16,
             [](SectionBytes& s) {
                 popupOn(s);
                 // Cameras 6 and 11 are never shown and nothing is edited, yet UPDATE writes 1 and
                 // 99. The fill itself holds every stored dwell inside 1..99.
                 s[channelByte(6, ch::kPopupDwell)] = 0;
                 s[channelByte(11, ch::kPopupDwell)] = 150;
             },
             [](EventPopupPageLogic&) {},
             [](SectionBytes& s) {
                 s[channelByte(6, ch::kPopupDwell)] = 1;
                 s[channelByte(11, ch::kPopupDwell)] = 99;
             }},
        Case{"SixCamerasOnlyTheirEntries", 6, popupOn,
             [](EventPopupPageLogic& p) {
                 p.selectCamera(5);
                 p.setPopup(false);
                 p.selectCamera(6);  // not a camera of the recorder: still camera 5
                 p.setDwell(40);
             },
             [](SectionBytes& s) {
                 // Only camera 5's bytes change. The entries past the sixth camera keep popupOn's
                 // values although the edit tried camera 6.
                 s[channelByte(5, ch::kPopup)] = 0;
                 s[channelByte(5, ch::kPopupAlarm)] = 0;
                 s[channelByte(5, ch::kPopupMotion)] = 0;
                 s[channelByte(5, ch::kPopupDwell)] = 40;
             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
