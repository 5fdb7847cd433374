/*
 * Tests the JSON configuration document that carries a recorder's menu sections. An unedited
 * document must give back every byte. An edit through one page field must change only that field's
 * bytes. A damaged or badly edited document must be refused with an error that starts with the
 * field's path. Passwords appear only when the snapshot marks them as included. Sections marked
 * incomplete are left out together with their pages. Snapshots and their documents come from the
 * SnapshotFixture helpers.
 */
#include "SnapshotFixture.h"

#include "configtool/ConfigDocument.h"
#include "configtool/SystemPages.h"
#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace vordel::configtool;
using vordel::configtool::test::documentJson;
using vordel::configtool::test::randomSnapshot;
using vordel::configtool::test::recorderSnapshot;
using Json = nlohmann::ordered_json;

namespace {

MenuSnapshot parsed(const Json& json)
{
    // On failure the test records the parse error and gets an empty snapshot back, so the caller's
    // own checks fail on it.
    const ParsedDocument result = ConfigDocument::parse(json.dump());
    EXPECT_TRUE(result.document) << result.error;
    return result.document ? result.document->snapshot() : MenuSnapshot{};
}

// ---- an unedited document carries every byte ---------------------------------

struct RoundTripCase {
    std::uint32_t channels;
    bool passwords;
    unsigned seed;
};

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DocumentRoundTrip, EveryByteOfEverySectionComesBack)
{
    // Random bytes: titles that are no valid text, codes no page offers, bits past the channels.
    MenuSnapshot original = randomSnapshot(GetParam().channels, GetParam().passwords, GetParam().seed);
    const Json json = documentJson(original);
    // Without passwords, the parsed result should equal the original with its passwords cleared.
    // The JSON was built from the uncleared bytes, so the document itself must leave them out.
    if (!GetParam().passwords)
        systemPages::clearPasswords(original);
    const MenuSnapshot back = parsed(json);
    EXPECT_EQ(back.profile, original.profile);
    EXPECT_EQ(back.passwordsIncluded, GetParam().passwords);
    // Ten sections come back at every channel count used here.
    ASSERT_EQ(back.sections.size(), 10u);
    for (const auto& [number, bytes] : original.sections)
        EXPECT_EQ(back.sections.at(number), bytes) << "section " << number;
}

INSTANTIATE_TEST_SUITE_P(ChannelsAndPasswords, DocumentRoundTrip,
                         ::testing::Values(RoundTripCase{4, false, 1}, RoundTripCase{8, true, 2},
                                           RoundTripCase{16, true, 3}, RoundTripCase{16, false, 4}));

TEST(ConfigDocument, PasswordsStayOutUnlessIncluded)
{
    MenuSnapshot snapshot = recorderSnapshot(16, false);
    const std::string secret = "8642097531";
    // The secret goes into account 3 of section 13. Accounts are 44 bytes apart, and the password
    // starts 14 bytes into each.
    std::copy(secret.begin(), secret.end(), snapshot.sections[13].begin() + 3 * 44 + 14);
    const std::string without = ConfigDocument(snapshot, {}).text();
    // With passwordsIncluded false, neither the text nor any account object carries the secret.
    EXPECT_EQ(without.find("8642097531"), std::string::npos);
    const Json parsedWithout = Json::parse(without);
    for (const Json& account : parsedWithout["pages"]["password"]["accounts"])
        EXPECT_FALSE(account.contains("password"));

    // With the flag set on the same snapshot, account 3's password appears as text.
    snapshot.passwordsIncluded = true;
    const Json with = Json::parse(ConfigDocument(snapshot, {}).text());
    EXPECT_EQ(with["pages"]["password"]["accounts"][3]["password"], secret);
}

// ---- an edited field changes exactly its bytes -------------------------------

struct EditCase {
    const char* name;
    const char* pointer;   // into the document
    Json value;
    std::map<std::pair<std::uint32_t, std::size_t>, std::uint8_t> bytes;  // (section, offset) -> new value
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(DocumentEdit, ChangesOnlyTheBytesOfThatField)
{
    const MenuSnapshot original = recorderSnapshot(16, true);
    Json json = documentJson(original);
    // The value is written at the JSON pointer, replacing what the fixture put there.
    json[Json::json_pointer(GetParam().pointer)] = GetParam().value;
    const MenuSnapshot edited = parsed(json);

    // The expected bytes are the original with only the listed bytes changed. Every byte of every
    // section is then compared, so any stray write fails.
    MenuSnapshot expected = original;
    for (const auto& [where, value] : GetParam().bytes)
        expected.sections.at(where.first).at(where.second) = value;
    for (const auto& [number, bytes] : expected.sections)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(edited.sections.at(number)[i], bytes[i]) << "section " << number << " byte " << i;
}

// Cameras are 112 bytes apart in section 2, record groups 12 bytes apart in section 3, and
// accounts 44 bytes apart in section 13. Camera 4's MON hours start at 4 * 196 + 1 + 24 in section
// 4, one byte per hour digit. Values are stored as the recorder holds them. 120 s becomes 12, and
// 300 becomes two little-endian bytes. -300, which is 0xFFFFFED4, becomes D4 FE FF FF. HIGHEST
// becomes code 4. A date is a little-endian year, then month, then day. Muting channel index 1
// sets bit 0x02. Bytes listed as 0 must be cleared, and unlisted bytes must keep their original
// values.
const EditCase kEdits[] = {
    {"CameraRecordingOff", "/pages/camera/cameras/2/recording", false, {{{2, 2 * 112 + 31}, 0}}},
    {"CameraTitle", "/pages/camera/cameras/0/title", "GATE", {{{2, 2}, 'G'}, {{2, 3}, 'A'}, {{2, 4}, 'T'},
                                                              {{2, 5}, 'E'}, {{2, 6}, 0}, {{2, 7}, 0}, {{2, 8}, 0}, {{2, 9}, 0}}},
    {"AlarmInputType", "/pages/alarm/cameras/1/input_type", "DISABLE", {{{2, 112 + 106}, 2}}},
    {"PopupDwell", "/pages/event_popup/cameras/15/dwell_s", 42, {{{2, 15 * 112 + 88}, 42}}},
    {"BuzzerKeyOff", "/pages/buzzer/key", false, {{{15, 22}, 0}}},
    {"EventUpdateTime", "/pages/interval/event_update_s", 120, {{{15, 21}, 12}}},
    {"MenuTimeout", "/pages/interval/menu_timeout_s", 300, {{{15, 30}, 300 & 0xff}, {{15, 31}, 300 >> 8}}},
    {"ZoneBias", "/pages/date_time/bias_minutes", -300,
     {{{17, 1}, 0xD4}, {{17, 2}, 0xFE}, {{17, 3}, 0xFF}, {{17, 4}, 0xFF}}},
    {"OverwriteOff", "/pages/record_config/overwrite", false, {{{18, 0}, 0}}},
    {"QualityByName", "/pages/record_config/groups/1/quality", "HIGHEST", {{{3, 12 + 2}, 4}}},
    {"RateOfTheStandard", "/pages/record_config/groups/3/rate_fps", 30, {{{3, 36 + 3}, 30}}},
    {"ScheduleDay", "/pages/schedule/cameras/4/MON", "700000000000000000000005",
     {{{4, 4 * 196 + 1 + 24}, 7}, {{4, 4 * 196 + 1 + 24 + 23}, 5},
      {{4, 4 * 196 + 1 + 24 + 1}, 0}, {{4, 4 * 196 + 1 + 24 + 2}, 0}, {{4, 4 * 196 + 1 + 24 + 3}, 0},
      {{4, 4 * 196 + 1 + 24 + 4}, 0}, {{4, 4 * 196 + 1 + 24 + 5}, 0}, {{4, 4 * 196 + 1 + 24 + 6}, 0},
      {{4, 4 * 196 + 1 + 24 + 7}, 0}, {{4, 4 * 196 + 1 + 24 + 8}, 0}, {{4, 4 * 196 + 1 + 24 + 9}, 0},
      {{4, 4 * 196 + 1 + 24 + 10}, 0}, {{4, 4 * 196 + 1 + 24 + 11}, 0}, {{4, 4 * 196 + 1 + 24 + 12}, 0},
      {{4, 4 * 196 + 1 + 24 + 13}, 0}, {{4, 4 * 196 + 1 + 24 + 14}, 0}, {{4, 4 * 196 + 1 + 24 + 15}, 0},
      {{4, 4 * 196 + 1 + 24 + 16}, 0}, {{4, 4 * 196 + 1 + 24 + 17}, 0}, {{4, 4 * 196 + 1 + 24 + 18}, 0},
      {{4, 4 * 196 + 1 + 24 + 19}, 0}, {{4, 4 * 196 + 1 + 24 + 20}, 0}, {{4, 4 * 196 + 1 + 24 + 21}, 0},
      {{4, 4 * 196 + 1 + 24 + 22}, 0}}},
    {"HolidaysReplaced", "/pages/holiday/dates", Json::array({"2027-02-28"}),
     {{{5, 1}, 2027 & 0xff}, {{5, 2}, 2027 >> 8}, {{5, 3}, 2}, {{5, 4}, 28},
      {{5, 9}, 0}, {{5, 10}, 0}, {{5, 11}, 0}, {{5, 12}, 0}}},
    {"OutputLevelTop", "/pages/audio/channels/0/output_level", 170, {{{19, 1}, 54}}},
    {"OutputMuteChannel2", "/pages/audio/channels/1/output_mute", true, {{{19, 25}, 0x02}}},
    {"AccountPassword", "/pages/password/accounts/3/password", "4242",
     {{{13, 3 * 44 + 14}, '4'}, {{13, 3 * 44 + 15}, '2'}, {{13, 3 * 44 + 16}, '4'}, {{13, 3 * 44 + 17}, '2'}}},
};

// Each generated test is named after its case.
INSTANTIATE_TEST_SUITE_P(Fields, DocumentEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a damaged or badly edited document is refused, naming the field ---------

struct DamageCase {
    const char* name;
    std::function<void(Json&)> damage;
    const char* message;  // the error starts with this
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DocumentDamage, IsRefusedWithTheFieldNamed)
{
    Json json = documentJson(recorderSnapshot(16, false));
    GetParam().damage(json);
    const ParsedDocument result = ConfigDocument::parse(json.dump());
    EXPECT_FALSE(result.document);
    // Only the start of the error is compared, so an error may add detail after the listed prefix.
    EXPECT_EQ(result.error.substr(0, std::string(GetParam().message).size()), GetParam().message) << result.error;
}

// Paths use dots for objects and brackets for array indexes, which count from 0 as in the JSON.
// Camera numbers inside the entries start at 1. The limits named are the document's own, such as
// 5..99 for alarm duration and 13 bytes for a title.
const DamageCase kDamages[] = {
    {"UnknownPage", [](Json& j) { j["pages"]["camra"] = Json::object(); }, "pages.camra: no such page"},
    {"CameraCountOff", [](Json& j) { j["pages"]["alarm"]["cameras"].erase(15); },
     "pages.alarm.cameras: expected 16 entries, found 15"},
    {"CamerasSwapped", [](Json& j) { std::swap(j["pages"]["camera"]["cameras"][0], j["pages"]["camera"]["cameras"][1]); },
     "pages.camera.cameras[0].camera: expected camera 1 in this place"},
    {"DurationOutOfRange", [](Json& j) { j["pages"]["alarm"]["cameras"][3]["duration_s"] = 200; },
     "pages.alarm.cameras[3].duration_s: expected 5..99, found 200"},
    {"UnknownInputType", [](Json& j) { j["pages"]["alarm"]["cameras"][0]["input_type"] = "OPEN"; },
     "pages.alarm.cameras[0].input_type: expected one of"},
    {"RateOfTheOtherStandard", [](Json& j) { j["pages"]["record_config"]["groups"][0]["rate_fps"] = 25; },
     "pages.record_config.groups[0].rate_fps: this recorder records 3, 5, 10, 15, 30 frames per second"},
    {"UpdateTimeNotTens", [](Json& j) { j["pages"]["interval"]["event_update_s"] = 125; },
     "pages.interval.event_update_s: expected a multiple of 10"},
    {"NoSuchDate", [](Json& j) { j["pages"]["holiday"]["dates"][0] = "2026-02-30"; },
     "pages.holiday.dates[0]: no such date"},
    {"ScheduleLetter", [](Json& j) { j["pages"]["schedule"]["cameras"][2]["SAT"] = std::string(23, '1') + "X"; },
     "pages.schedule.cameras[2].SAT: hour 23"},
    {"ScheduleCodeAboveSeven", [](Json& j) { j["pages"]["schedule"]["cameras"][2]["SAT"] = std::string(23, '3') + "9"; },
     "pages.schedule.cameras[2].SAT: hour 23: expected a code 0..7"},
    {"TitleTooLong", [](Json& j) { j["pages"]["camera"]["cameras"][5]["title"] = "A VERY LONG CAMERA TITLE"; },
     "pages.camera.cameras[5].title: longer than 13 bytes"},
    {"PasswordInADocumentWithout", [](Json& j) { j["pages"]["password"]["accounts"][1]["password"] = "1"; },
     "pages.password.accounts[1].password: the document says its passwords are left out"},
    {"UnknownSection", [](Json& j) { j["sections"]["99"] = "AAAA"; }, "sections.99: no such menu section"},
    {"SectionSize", [](Json& j) { j["sections"]["18"] = "AAAAAAAA"; }, "sections.18: 6 bytes, the section has 4"},
    {"WrongFormat", [](Json& j) { j["format"] = "something-else"; }, "format: expected \"vordel-config\""},
    {"LevelAsText", [](Json& j) { j["pages"]["audio"]["mic_level"] = "116"; },
     "pages.audio.mic_level: expected a whole number"},
};

// Each generated test is named after its case.
INSTANTIATE_TEST_SUITE_P(Faults, DocumentDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigDocument, TextThatIsNoJsonIsRefused)
{
    const std::string text = ConfigDocument(recorderSnapshot(), {}).text();
    // Half of the text cannot parse as JSON. rfind(prefix, 0) == 0 checks that the error begins
    // with the prefix.
    const ParsedDocument result = ConfigDocument::parse(text.substr(0, text.size() / 2));
    EXPECT_FALSE(result.document);
    EXPECT_EQ(result.error.rfind("not a JSON document", 0), 0u) << result.error;
}

TEST(ConfigDocument, IncompleteSectionsLeaveTheirPagesOut)
{
    MenuSnapshot snapshot = recorderSnapshot(8, false);
    snapshot.sections.erase(4);
    // The third argument marks section 4 as incomplete, and the snapshot lacks it. The document
    // therefore leaves out both the raw section and the schedule page.
    const std::string text = ConfigDocument(snapshot, {}, {4}).text();
    const Json json = Json::parse(text);
    EXPECT_FALSE(json["pages"].contains("schedule"));
    EXPECT_FALSE(json["sections"].contains("4"));
    // Read back, the document still reports section 4 as missing, and its snapshot has no section
    // 4.
    const ParsedDocument back = ConfigDocument::parse(text);
    ASSERT_TRUE(back.document) << back.error;
    EXPECT_FALSE(back.document->snapshot().has(4));
    EXPECT_EQ(back.document->missingSections(), std::vector<std::uint32_t>{4});

    Json withPage = json;
    // Adding even an empty schedule page back conflicts with the incomplete list and is refused
    // with exactly this message.
    withPage["pages"]["schedule"] = Json::object();
    EXPECT_EQ(ConfigDocument::parse(withPage.dump()).error,
              "pages.schedule: present, but its sections are listed as incomplete");
}

} // namespace
