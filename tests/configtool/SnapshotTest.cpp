/*
 * Checks three consumers of menu snapshots against the patterned fixture. SnapshotDiff turns two
 * snapshots into field paths and readable text. WriteImage builds the image to send for a restore
 * or a push and decides whether a page's write changes anything. PagePlan turns a comma-separated
 * page list into catalog pages or an error. Each test copies a fixture snapshot, alters chosen
 * bytes at entry * 112 + offset, and checks that only the matching page, field or byte count is
 * reported.
 */
#include "SnapshotFixture.h"

#include "configtool/ConfigDocument.h"
#include "configtool/PageCatalog.h"
#include "configtool/PagePlan.h"
#include "configtool/SnapshotDiff.h"
#include "configtool/WriteImage.h"

#include <gtest/gtest.h>

using namespace vordel::configtool;
using vordel::configtool::test::recorderSnapshot;

namespace {

// Keeps the names' order, so callers list pages as the call under test expects them.
std::vector<const PageCodec*> pages(std::initializer_list<const char*> names)
{
    std::vector<const PageCodec*> list;
    for (const char* name : names)
        list.push_back(findPage(name));
    return list;
}

// ---- diff ----------------------------------------------------------------------

TEST(SnapshotDiff, AChangedFieldShowsAsThatFieldOnly)
{
    const MenuSnapshot before = recorderSnapshot();
    MenuSnapshot after = before;
    after.sections[2][6 * 112 + 86] = 0;  // camera 7: no popup on alarm
    // 6 * 112 + 86 is offset 86 of the seventh entry, which the diff names with the zero-based
    // index cameras[6].
    const SnapshotDiff diff = SnapshotDiff::compare(before, after);
    EXPECT_EQ(diff.changedPaths(), std::vector<std::string>{"event_popup cameras[6].on_alarm"});
    EXPECT_EQ(diff.text(), "event_popup\n  cameras[6].on_alarm: true -> false\n");
}

TEST(SnapshotDiff, BytesNoPageShowsAreCountedPerSection)
{
    const MenuSnapshot before = recorderSnapshot(8);
    MenuSnapshot after = before;
    after.sections[2][60] ^= 0xFF;            // the motion map of camera 1
    after.sections[2][8 * 112 + 30] ^= 0x01;  // camera 9 of an 8-camera recorder: carried
    after.sections[15][3] ^= 0x10;
    // Undecoded differences are grouped per section with a count and their offsets: 8 * 112 + 30 =
    // 926. Byte 30 of entry 9 counts as undecoded because the snapshot has only 8 cameras.
    const SnapshotDiff diff = SnapshotDiff::compare(before, after);
    EXPECT_EQ(diff.changedPaths(),
              (std::vector<std::string>{"section 2 2 bytes that no page shows differ, at offsets 60, 926",
                                        "section 15 1 bytes that no page shows differ, at offsets 3"}));
}

TEST(SnapshotDiff, APasswordChangeIsShownWithoutItsValue)
{
    const MenuSnapshot before = recorderSnapshot(16, true);
    MenuSnapshot after = before;
    // Account entries in section 13 are 44 bytes apart, so 5 * 44 + 14 falls in the sixth
    // account's password, named accounts[5].
    after.sections[13][5 * 44 + 14] = '9';
    const SnapshotDiff diff = SnapshotDiff::compare(before, after);
    EXPECT_EQ(diff.changedPaths(), std::vector<std::string>{"password accounts[5].password"});
    // The new character must not appear anywhere in the text; only the placeholders show.
    EXPECT_EQ(diff.text().find('9'), std::string::npos);
    EXPECT_NE(diff.text().find("(hidden) -> (changed)"), std::string::npos);
}

TEST(SnapshotDiff, OnlyTheChosenPagesAreCompared)
{
    const MenuSnapshot before = recorderSnapshot();
    MenuSnapshot after = before;
    after.sections[15][22] = 0;  // buzzer
    after.sections[15][18] = 9;  // interval
    // Byte 18 changed too but belongs to the interval page, which was not asked for, so only the
    // buzzer field is listed.
    EXPECT_EQ(SnapshotDiff::compare(before, after, pages({"buzzer"})).changedPaths(),
              std::vector<std::string>{"buzzer key"});
}

// ---- write images -----------------------------------------------------------------

TEST(WriteImage, RestoreOfOnePageKeepsTheOtherPagesOfItsSection)
{
    const MenuSnapshot recorder = recorderSnapshot(16, true, 7);
    // Seed 50 makes every carried byte differ from the recorder's, which shows where the image
    // takes carried bytes from.
    MenuSnapshot document = recorderSnapshot(16, true, 50);  // other carried bytes
    document.sections[2][3 * 112 + 31] = 0;                  // camera 4 not recorded
    document.sections[2][3 * 112 + 107] = 33;                // alarm duration: another page
    const MenuSnapshot image = WriteImage::forRestore(document, recorder, pages({"camera"}));

    // Restoring the camera page takes the whole entry from the document, including carried bytes,
    // except offsets 85..88 and 105..107. Those belong to other pages of section 2 (86 is the
    // popup flag, 106 and 107 alarm fields), so the recorder's values stay there.
    std::vector<std::uint8_t> expected = document.sections[2];
    for (std::size_t n = 0; n < 16; ++n)
        for (std::size_t b : {85u, 86u, 87u, 88u, 105u, 106u, 107u})
            expected[n * 112 + b] = recorder.sections.at(2)[n * 112 + b];
    EXPECT_EQ(image.sections.at(2), expected);
    EXPECT_EQ(image.sections.at(15), recorder.sections.at(15));  // not chosen: untouched
}

TEST(WriteImage, PushWritesOnlyThePagesFieldsAndKeepsTheRecordersOwnBytes)
{
    const MenuSnapshot recorder = recorderSnapshot(16, true, 7);
    MenuSnapshot template_ = recorderSnapshot(16, false, 50);
    template_.sections[2][31] = 0;                                 // camera 1 not recorded
    template_.sections[2][2] = 'X';                                // a title: the recorder keeps its own
    template_.sections[17][5] = 15;                                // zone: not chosen
    const ConfigDocument document(template_, {});
    // The document has no passwords, so the chosen password page leaves the recorder's accounts as
    // they are.
    const WriteImage::PushResult result = WriteImage::forPush(document, recorder, pages({"camera", "password"}));
    ASSERT_TRUE(result.image) << result.error;

    // Only byte 31 of the first entry may change. The title byte, the template's carried bytes and
    // the unchosen zone byte all keep the recorder's values.
    MenuSnapshot expected = recorder;
    expected.sections[2][31] = 0;
    EXPECT_EQ(result.image->sections, expected.sections);
}

TEST(WriteImage, PushToARecorderWithOtherCamerasNamesTheField)
{
    const ConfigDocument document(recorderSnapshot(16, false), {});
    const WriteImage::PushResult result = WriteImage::forPush(document, recorderSnapshot(4, true), pages({"alarm"}));
    EXPECT_FALSE(result.image);
    // The error names the document path and both counts, and no image is produced.
    EXPECT_EQ(result.error, "pages.alarm.cameras: expected 4 entries, found 16");
}

TEST(WriteImage, APageChangesWhenItsOwnOrCarriedBytesDiffer)
{
    const MenuSnapshot recorder = recorderSnapshot();
    MenuSnapshot image = recorder;
    image.sections[2][5 * 112 + 106] = 2;  // an alarm input type
    EXPECT_TRUE(WriteImage::changes(*findPage("alarm"), recorder, image));
    // The alarm type byte belongs to the alarm page, so the camera page sharing section 2 is
    // unaffected.
    EXPECT_FALSE(WriteImage::changes(*findPage("camera"), recorder, image));
    image.sections[2][5 * 112 + 60] ^= 1;  // the motion map: no page writes it
    // A carried byte of section 2 counts against every page in that section. The buzzer page lives
    // elsewhere and still sees no change.
    EXPECT_TRUE(WriteImage::changes(*findPage("camera"), recorder, image));
    EXPECT_FALSE(WriteImage::changes(*findPage("buzzer"), recorder, image));

    MenuSnapshot partial = recorder;
    partial.sections.erase(4);  // never arrived whole: the write has to say so
    // With section 4 missing from the before snapshot, the schedule page counts as changed
    // whatever the image holds.
    EXPECT_TRUE(WriteImage::changes(*findPage("schedule"), partial, recorder));
}

// ---- page choice ---------------------------------------------------------------------

struct PlanCase {
    // Used as the generated test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Whether the fixture document is saved with password bytes.
    bool passwords;
    // Comma-separated page names as a user types them; empty means every page the document can
    // supply.
    const char* list;
    // Expected result in catalog order, not list order.
    std::vector<std::string> chosen;
    // Expected error text; empty when the plan succeeds.
    const char* error;
};

class PagePlanChoice : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PagePlanChoice, ChoosesWhatTheDocumentCanSupply)
{
    const ConfigDocument document(recorderSnapshot(16, GetParam().passwords), {});
    const PagePlan plan = PagePlan::choose(document, GetParam().list);
    std::vector<std::string> chosen;
    for (const PageCodec* page : plan.pages)
        chosen.emplace_back(page->name);
    EXPECT_EQ(chosen, GetParam().chosen);
    EXPECT_EQ(plan.error, GetParam().error);
}

// Catalog order with password left out; the catalog listed in the unknown-page error shows where
// password sits.
const std::vector<std::string> kAllButPassword{"camera", "alarm", "event_popup", "buzzer", "interval",
                                               "date_time", "record_config", "schedule", "holiday", "audio"};

INSTANTIATE_TEST_SUITE_P(
    Lists, PagePlanChoice,
    ::testing::Values(PlanCase{"AllWithoutPasswords", false, "", kAllButPassword, ""},
                      PlanCase{"NamedInCatalogOrder", true, "schedule, camera", {"camera", "schedule"}, ""},
                      PlanCase{"PasswordAskedButMissing", false, "password", {},
                               "password: the document holds no passwords (it was saved without --include-passwords)"},
                      PlanCase{"ReadOnlyPage", true, "serial", {},
                               "unknown page \"serial\" (pages: camera, alarm, event_popup, buzzer, interval, "
                               "date_time, password, record_config, schedule, holiday, audio)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
