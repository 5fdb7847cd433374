// The camera page's decisions over a logged-in worker and a scripted link:
// the groups a recorder offers, the two boxes of each camera and what UPDATE
// sends for them.
#include "ChannelBytes.h"
#include "PageLogicRig.h"

#include "remotesetup/pages/CameraPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vordel::remotesetup;
using namespace vordel::remotesetup::test;

namespace {

namespace ch = layout::channel;
using Rig = PageLogicRig<CameraPageLogic>;
using Case = PageEditCase<CameraPageLogic>;

// Index of a camera's live-display byte in the channel setup section, as channelByte gives it
// (camera times kEntrySize plus kLiveDisplay); a 0 there is what the page reports as a checked
// COVERT box.
std::size_t live(std::size_t camera)
{
    return channelByte(camera, ch::kLiveDisplay);
}

// Index of a camera's recording byte; a 0 there is what the page reports as a checked REC OFF box.
std::size_t recording(std::size_t camera)
{
    return channelByte(camera, ch::kRecording);
}

// Every camera shown live and recorded, as a new recorder has them.
void allOn(SectionBytes& s)
{
    // Runs over all kEntries entries, not only the recorder's cameras, so entries past a small
    // camera count are set to 1 as well.
    for (std::size_t n = 0; n < ch::kEntries; ++n) {
        s[live(n)] = 1;
        s[recording(n)] = 1;
    }
}

// One row of the group table: the camera count the session reports, the group captions expected in
// order, and how many cameras each group holds.
struct GroupCase {
    std::uint32_t cameras;
    std::vector<std::u16string> entries;
    std::vector<int> camerasIn;
};

// Names a failing row by its camera count alone.
void PrintTo(const GroupCase& c, std::ostream* os)
{
    *os << c.cameras << " cameras";
}

class CameraPageGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CameraPageGroups, EveryCameraOfTheRecorderIsInExactlyOneGroup)
{
    const GroupCase& c = GetParam();
    SkinPackSetupSkin skin;
    // The first session fact is the case's camera count; the page is filled from a section with
    // every camera shown and recorded.
    Rig rig(SECTION_CHANNEL_SETUP, SessionFacts{c.cameras, 2, 0}, allOn);
    ASSERT_TRUE(rig.filled);
    ASSERT_EQ(rig.page.groupCount(), static_cast<int>(c.entries.size()));
    for (int g = 0; g < rig.page.groupCount(); ++g) {
        EXPECT_EQ(rig.page.groupText(skin, g), c.entries[static_cast<std::size_t>(g)]);
        EXPECT_EQ(rig.page.camerasIn(g), c.camerasIn[static_cast<std::size_t>(g)]);
    }
    // A group index one past the last holds no cameras; with 0 cameras that is index 0.
    EXPECT_EQ(rig.page.camerasIn(rig.page.groupCount()), 0);
}

// Groups are runs of four cameras: 6 cameras give [1-4] with 4 and [5-6] with 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraPageGroups,
    ::testing::Values(GroupCase{4, {u"CAMERA [1-4]"}, {4}},
                      GroupCase{8, {u"CAMERA [1-4]", u"CAMERA [5-8]"}, {4, 4}},
                      GroupCase{16, {u"CAMERA [1-4]", u"CAMERA [5-8]", u"CAMERA [9-12]", u"CAMERA [13-16]"},
                                {4, 4, 4, 4}},
                      // Counts that are not a multiple of four: the last group holds the rest.
                      GroupCase{6, {u"CAMERA [1-4]", u"CAMERA [5-6]"}, {4, 2}},
                      GroupCase{2, {u"CAMERA [1-2]"}, {2}},
                      GroupCase{0, {}, {}}));

TEST(CameraPageTexts, CaptionsFollowTheBoxes)
{
    SkinPackSetupSkin skin;
    EXPECT_EQ(CameraPageLogic::covertText(skin, true), u"COVERT ON");
    EXPECT_EQ(CameraPageLogic::covertText(skin, false), u"COVERT OFF");
    // The argument is the REC OFF box state, so a checked box reads REC OFF.
    EXPECT_EQ(CameraPageLogic::recordingText(skin, true), u"REC OFF");
    EXPECT_EQ(CameraPageLogic::recordingText(skin, false), u"REC ON");
    // The camera index is 0-based and shown 1-based in two digits: 15 gives 16.
    EXPECT_EQ(CameraPageLogic::cameraNumberText(skin, 0), u"● 01");
    EXPECT_EQ(CameraPageLogic::cameraNumberText(skin, 15), u"● 16");
}

TEST(CameraPageBoxes, ARecordedLiveCameraHasBothBoxesClear)
{
    Rig rig(SECTION_CHANNEL_SETUP, SessionFacts{16, 2, 0}, [](SectionBytes& s) {
        allOn(s);
        s[live(2)] = 0;
        s[recording(3)] = 0;
    });
    EXPECT_FALSE(rig.page.covert(0));
    EXPECT_FALSE(rig.page.recordingOff(0));
    EXPECT_TRUE(rig.page.covert(2));
    EXPECT_TRUE(rig.page.recordingOff(3));
    // Camera 16 is past the 16 cameras, and the page reports its box clear.
    EXPECT_FALSE(rig.page.covert(16));
}

class CameraPageEdits : public ::testing::TestWithParam<Case> {};

TEST_P(CameraPageEdits, UpdateSendsWhatTheBoxesShow)
{
    // Each case gives the camera count, the start bytes, the edits, and the changes to the start
    // bytes that UPDATE must send.
    Rig::run(SECTION_CHANNEL_SETUP, 2, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraPageEdits,
    ::testing::Values(
        Case{"CheckingLiveMakesCovert", 16, allOn, [](CameraPageLogic& p) { p.setCovert(1, true); },
             [](SectionBytes& s) { s[live(1)] = 0; }},
        Case{"ClearingBothBoxesShowsAndRecords", 16,
             [](SectionBytes& s) {
                 s[live(0)] = 0;
                 s[recording(0)] = 0;
             },
             [](CameraPageLogic& p) {
                 p.setCovert(0, false);
                 p.setRecordingOff(0, false);
             },
             [](SectionBytes& s) {
                 s[live(0)] = 1;
                 s[recording(0)] = 1;
             }},
        Case{"ChangesOfOtherGroupsAreKept", 16, allOn,
             [](CameraPageLogic& p) {
                 // Edits in groups 0, 2 and 3 all survive the group switches: camera 9 lies in
                 // group 2 (cameras 8 to 11), camera 15 in group 3.
                 p.setCovert(1, true);
                 p.selectGroup(2);
                 p.setRecordingOff(9, true);
                 p.selectGroup(3);
                 p.setCovert(15, true);
                 p.selectGroup(0);
             },
             [](SectionBytes& s) {
                 s[live(1)] = 0;
                 s[recording(9)] = 0;
                 s[live(15)] = 0;
             }},
        // A group shown writes its boxes: any nonzero byte is a clear box, stored as 1.
        Case{"AShownGroupStoresWhatItsBoxesWrite", 16,
             [](SectionBytes& s) {
                 allOn(s);
                 // Camera 5 is in group 1, which is shown and so rewrites its 2 as 1; camera 9 is
                 // in group 2, never shown, so its 2 stays.
                 s[live(5)] = 2;
                 s[live(9)] = 2;
             },
             [](CameraPageLogic& p) { p.selectGroup(1); }, [](SectionBytes& s) { s[live(5)] = 1; }},
        Case{"FourCamerasOnlyTheirEntries", 4, allOn,
             [](CameraPageLogic& p) {
                 // Boxes of cameras 4 to 15 are set on a 4-camera recorder, yet only the first
                 // four live bytes may change.
                 for (int n = 0; n < 16; ++n)
                     p.setCovert(n, true);
                 p.selectGroup(1);
             },
             [](SectionBytes& s) {
                 for (std::size_t n = 0; n < 4; ++n)
                     s[live(n)] = 0;
             }},
        Case{"SixCamerasReachTheirLastTwo", 6, allOn,
             [](CameraPageLogic& p) {
                 // Group 1 of 6 cameras holds cameras 4 and 5; camera 6 does not exist, so its box
                 // changes nothing.
                 p.selectGroup(1);
                 p.setRecordingOff(5, true);
                 p.setCovert(6, true);
             },
             [](SectionBytes& s) { s[recording(5)] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
