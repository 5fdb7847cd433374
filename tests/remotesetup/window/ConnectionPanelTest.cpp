// The connection panel's rules and the defaults file, without a window.
#include "remotesetup/window/ConnectionPanel.h"
#include "remotesetup/window/SetupDefaultRecord.h"
#include "remotesetup/window/SetupDefaultsFile.h"

#include "../../platform/TempFolder.h"
#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vordel::remotesetup;

namespace {

TEST(SetupDefaultRecord, LaysOutAddressPortAndUserIn172Bytes)
{
    const SetupDefaultRecord record{u"10.1.2.3", -7, u"admin"};
    const auto bytes = record.encode();
    ASSERT_EQ(bytes.size(), 172u);
    EXPECT_EQ(bytes[0], '1');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[14], '3');
    EXPECT_EQ(bytes[16], 0);  // terminator
    // -7 as 32 bits is 0xFFFFFFF9, so the low byte at 128 is 0xF9 and the high byte at 131 is
    // 0xFF.
    EXPECT_EQ(bytes[128], 0xF9);  // -7, little-endian
    EXPECT_EQ(bytes[131], 0xFF);
    EXPECT_EQ(bytes[132], 'a');
    EXPECT_EQ(bytes[140], 'n');
    EXPECT_EQ(SetupDefaultRecord::decode(bytes), record);
    // A span one byte short of the 172 decodes to nothing.
    EXPECT_FALSE(SetupDefaultRecord::decode(std::span(bytes).first(171)));
}

// The address field has 128 bytes (64 units) and the user field 40 bytes (20 units); one unit of
// each goes to the terminator, so 70 'x' come back as 63 and 25 'y' as 19.
TEST(SetupDefaultRecord, CutsTextsSoThatTheTerminatorFits)
{
    const SetupDefaultRecord record{std::u16string(70, u'x'), 1, std::u16string(25, u'y')};
    const auto decoded = SetupDefaultRecord::decode(record.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->address, std::u16string(63, u'x'));
    EXPECT_EQ(decoded->user, std::u16string(19, u'y'));
}

TEST(SetupDefaultsFile, RoundTripsAndRejectsADamagedEntry)
{
    platform::test::TempFolder folder;
    const SetupDefaultsFile file(folder / "VordelRemoteSetup.inf");
    // Reading before anything was written gives no record.
    EXPECT_FALSE(file.read());  // no file

    const SetupDefaultRecord record{u"dvr.example", 8016, u"ADMIN"};
    ASSERT_TRUE(file.write(record));
    EXPECT_EQ(file.read(), record);

    // One hex digit changed: the checksum no longer matches.
    std::string text = platform::GetPrivateProfileString("SETUP_INFO", "DEFAULT", "", 1024, file.path());
    // The stored value is two hex digits for each of 173 bytes, one byte more than the encoded
    // record.
    ASSERT_EQ(text.size(), 2u * 173u);
    // Swapping between '6' and '7' makes sure the digit really changes, whatever it was.
    text[0] = text[0] == '6' ? '7' : '6';
    ASSERT_TRUE(platform::WritePrivateProfileString("SETUP_INFO", "DEFAULT", text, file.path()));
    EXPECT_FALSE(file.read());
}

// One row: the text typed in the port edit, what `parsePort` reads from it, and what `clampPort`
// then keeps.
struct PortCase {
    const char16_t* typed;
    std::int64_t read;
    std::int32_t kept;
};

class PortEdit : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortEdit, ReadsASignedNumberAndKeepsItInRange)
{
    EXPECT_EQ(ConnectionPanel::parsePort(GetParam().typed), GetParam().read);
    EXPECT_EQ(ConnectionPanel::clampPort(ConnectionPanel::parsePort(GetParam().typed)), GetParam().kept);
}

// Values above 65530 are kept as 65530 and negatives as 0; empty text and "12a" both read as 0,
// and the fifteen-digit entry reads as 1000000000 before being clamped to 65530.
INSTANTIATE_TEST_SUITE_P(Table, PortEdit,
                         ::testing::Values(PortCase{u"50000", 50000, 50000}, PortCase{u"65530", 65530, 65530},
                                           PortCase{u"65531", 65531, 65530}, PortCase{u"99999", 99999, 65530},
                                           PortCase{u"-5", -5, 0}, PortCase{u"0", 0, 0}, PortCase{u"", 0, 0},
                                           PortCase{u"12a", 0, 0},
                                           PortCase{u"123456789012345", 1000000000, 65530}));

// Only an exact "admin" or "ADMIN" passes; mixed case, a trailing space, other names and the empty
// name are all refused.
TEST(ConnectionPanel, OnlyTheAdministratorInEitherCaseIsLetIn)
{
    for (const char* user : {"admin", "ADMIN"})
        EXPECT_TRUE(ConnectionPanel::isAdministrator(user)) << user;
    for (const char* user : {"Admin", "aDMIN", "admin ", "user", "", "administrator"})
        EXPECT_FALSE(ConnectionPanel::isAdministrator(user)) << user;
}

// One row: what the window's edits hold, what the defaults reader returns, what `fill` should
// show, and whether it should have called the reader.
struct FillCase {
    const char* name;
    ConnectionFields window;
    std::optional<SetupDefaultRecord> stored;
    ConnectionFields shown;
    bool fileRead;
};

void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PanelFill, TakesWhatIsMissingFromTheDefaultsFile)
{
    const FillCase& c = GetParam();
    bool read = false;
    // The reader is passed as a callback, so `read` records whether `fill` needed the defaults
    // file at all.
    const ConnectionFields shown = ConnectionPanel::fill(c.window, [&] {
        read = true;
        return c.stored;
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(read, c.fileRead);
}

const SetupDefaultRecord kStored{u"stored.dvr", 7000, u"ADMIN"};

// When every field is valid the file is never read; a port of 65531 is replaced by the stored
// 7000; with no file the defaults are port 50000 and user "admin"; the typed password is always
// kept, and a Ddns mode with no file comes back as Manual.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelFill,
    ::testing::Values(
        FillCase{"nothing given, no file", {u"", 0, u"", u"", ConnectionMode::Manual}, std::nullopt,
                 {u"", 50000, u"admin", u"", ConnectionMode::Manual}, true},
        FillCase{"nothing given, a file", {u"", 0, u"", u"pw", ConnectionMode::Manual}, kStored,
                 {u"stored.dvr", 7000, u"ADMIN", u"pw", ConnectionMode::Manual}, true},
        FillCase{"all given", {u"host", 8016, u"admin", u"1", ConnectionMode::Manual}, kStored,
                 {u"host", 8016, u"admin", u"1", ConnectionMode::Manual}, false},
        FillCase{"port out of range, a file", {u"host", 65531, u"admin", u"", ConnectionMode::Manual}, kStored,
                 {u"host", 7000, u"admin", u"", ConnectionMode::Manual}, true},
        FillCase{"no user, no file", {u"host", 8016, u"", u"", ConnectionMode::Ddns}, std::nullopt,
                 {u"host", 50000, u"admin", u"", ConnectionMode::Manual}, true}));

} // namespace
