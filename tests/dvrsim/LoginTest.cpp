/*
 * Tests login handling and the account file. decideLogin takes a raw login payload, an
 * AccountStore and LoginLimits and returns a reply code, plus an account only on success; a table
 * maps payload, session and refusal settings to codes. The AccountStore cases give each test its
 * own temporary folder and check that open writes defaults to a new accounts.conf, reads an edited
 * file and sets its mode to 0600, and names a malformed line, and that format and parse
 * round-trip.
 */
#include "common/ByteWriter.h"
#include "dvrsim/AccountStore.h"
#include "dvrsim/LoginPolicy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace dvrsim {
namespace {

// The user name goes at offset 0 and the password at offset 128, each in a 128-byte field, and the
// kind word at offset 260 of a 272-byte buffer; resizing afterwards truncates, so a size of 200
// cuts off the kind and part of the password.
std::vector<std::uint8_t> loginPayload(const std::string& user, const std::string& password, std::uint32_t kind,
                                       std::size_t size = 272)
{
    vordel::ByteWriter out(272);
    out.text(0, user, 128).text(128, password, 128).u32(260, kind);
    auto bytes = out.take();
    bytes.resize(size);
    return bytes;
}

// active is the number of sessions already open, and refuse, when set, is the code that
// limits.refuseCode carries into every decision.
struct LoginCase {
    const char* name;
    std::string user;
    std::string password;
    std::uint32_t kind;
    std::size_t size;
    std::uint32_t active;
    std::optional<std::uint32_t> refuse;
    std::uint32_t expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class DvrsimLoginCodes : public ::testing::TestWithParam<LoginCase> {};

TEST_P(DvrsimLoginCodes, DecideTheReplyCode)
{
    const LoginCase& c = GetParam();
    // A default-constructed store accepts admin with 1234 and user with 1111, as the table shows.
    const AccountStore accounts;
    LoginLimits limits;
    limits.activeSessions = c.active;
    // With at most two sessions, a case with two already active is refused as too many users.
    limits.maxSessions = 2;
    limits.refuseCode = c.refuse;
    const LoginDecision decision = decideLogin(loginPayload(c.user, c.password, c.kind, c.size), accounts, limits);
    EXPECT_EQ(decision.code, c.expected);
    // An account comes back exactly when the code is success.
    EXPECT_EQ(decision.account.has_value(), c.expected == kLoginSuccess);
}

// Kinds 4 and 6 log in while 5 is an unknown error; user names match regardless of case, but
// passwords must match in full, so a prefix fails; kind 6 needs an administrator; a refuse code of
// 6 becomes kLoginRejectedByAdmin while 9 is passed back unchanged. The last argument turns each
// case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, DvrsimLoginCodes,
    ::testing::Values(LoginCase{"ViewerAdmin", "admin", "1234", 4, 272, 0, {}, kLoginSuccess},
                      LoginCase{"SetupAdmin", "admin", "1234", 6, 272, 1, {}, kLoginSuccess},
                      LoginCase{"SetupUpperCaseAdmin", "ADMIN", "1234", 6, 272, 0, {}, kLoginSuccess},
                      LoginCase{"ViewerUser", "user", "1111", 4, 272, 0, {}, kLoginSuccess},
                      LoginCase{"WrongPassword", "admin", "1235", 4, 272, 0, {}, kLoginWrongPassword},
                      LoginCase{"PasswordPrefix", "admin", "123", 4, 272, 0, {}, kLoginWrongPassword},
                      LoginCase{"UnknownUser", "nobody", "1234", 4, 272, 0, {}, kLoginWrongPassword},
                      LoginCase{"ShortPayload", "admin", "1234", 4, 200, 0, {}, kLoginUnknownError},
                      LoginCase{"UnknownKind", "admin", "1234", 5, 272, 0, {}, kLoginUnknownError},
                      LoginCase{"SetupNeedsAdmin", "user", "1111", 6, 272, 0, {}, kLoginRejected},
                      LoginCase{"Full", "admin", "1234", 4, 272, 2, {}, kLoginTooManyUsers},
                      LoginCase{"RefusedByAdmin", "admin", "1234", 4, 272, 0, 6u, kLoginRejectedByAdmin},
                      LoginCase{"RefusedWithOddCode", "admin", "1234", 4, 272, 0, 9u, 9u}),
    [](const auto& info) { return std::string(info.param.name); });

class DvrsimAccountStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pid and the test name keep runs and tests from sharing a folder, and remove_all
        // clears whatever an earlier aborted run left there.
        m_dir = std::filesystem::temp_directory_path()
            / ("dvrsim-accounts-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
};

TEST_F(DvrsimAccountStore, NewFolderGetsThePrivateDefaultFile)
{
    std::string error;
    const auto store = AccountStore::open(m_dir, error);
    ASSERT_TRUE(store) << error;
    // Opening an empty folder creates the file and fills the store with the defaults.
    EXPECT_EQ(store->accounts(), AccountStore::defaults());
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "accounts.conf").c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, leaving out the file-type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DvrsimAccountStore, EditedFileIsReadAndItsModeTightened)
{
    {
        std::ofstream out(m_dir / "accounts.conf");
        // Comment and blank lines are skipped; each account line holds a name, a password, a
        // rights number and a role.
        out << "# comment\n\nguard 9999 2 user\nboss 4321 6 admin\n";
    }
    ::chmod((m_dir / "accounts.conf").c_str(), 0644);
    std::string error;
    const auto store = AccountStore::open(m_dir, error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->accounts().size(), 2u);
    EXPECT_EQ(store->find("boss")->rights, 6u);
    EXPECT_TRUE(store->find("boss")->administrator);
    // The file replaces the defaults rather than adding to them, so admin is gone.
    EXPECT_FALSE(store->find("admin"));
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "accounts.conf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DvrsimAccountStore, MalformedLineNamesTheLine)
{
    {
        std::ofstream out(m_dir / "accounts.conf");
        out << "admin 1234 6 admin\nbroken line\n";
    }
    std::string error;
    EXPECT_FALSE(AccountStore::open(m_dir, error));
    // A line with too few fields fails the whole open, and the error names its line number, here
    // 2.
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(DvrsimAccounts, FormatAndParseRoundTrip)
{
    std::string error;
    // The fields are name, password, rights and administrator flag, matching the "name password
    // rights role" lines of the file.
    const std::vector<Account> accounts = {{"a", "1", 0, false}, {"b", "22", 7, true}};
    EXPECT_EQ(AccountStore::parse(AccountStore::format(accounts), error), accounts);
    // A non-numeric rights field and a role other than the ones the file uses are both parse
    // errors.
    EXPECT_FALSE(AccountStore::parse("x y notanumber user\n", error));
    EXPECT_FALSE(AccountStore::parse("x y 1 root\n", error));
}

} // namespace
} // namespace dvrsim
