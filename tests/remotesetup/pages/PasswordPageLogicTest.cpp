// The password page's decisions over a worker and a scripted link: the
// UPDATE checks with what each writes into the user table, the accounts
// offered, and the message line after each step.
#include "WorkerSession.h"

#include "remotesetup/pages/PasswordPageLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each entry of the user table takes 44 bytes, and its password field starts 14 bytes in and is 10
// bytes long, so entry 5's password starts at byte 5 × 44 + 14 = 234.
constexpr std::size_t kEntrySize = 44;
constexpr std::size_t kPasswordAt = 14;

// A user table with a pattern in every byte no page owns and a password in each entry.
Bytes storedUsers()
{
    // Ten entries of 44 bytes make the 440-byte table; entry 0 is the administrator, whom the page
    // never offers.
    Bytes bytes(440, 0);
    for (std::size_t k = 0; k < 10; ++k) {
        for (std::size_t i = 0; i < kEntrySize; ++i)
            bytes[k * kEntrySize + i] = static_cast<std::uint8_t>('A' + (k + i) % 26);
        // The ten password bytes are zeroed first so that a short password ends in zeros.
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(k * kEntrySize + kPasswordAt), 10, 0);
        // Entry k's password is 1000 + 111k: entry 0 holds "1000", entry 1 "1111", entry 5 "1555"
        // and entry 9 "1999", the values the cases type as the current password.
        const std::string password = std::to_string(1000 + 111 * k);
        const auto at = static_cast<std::ptrdiff_t>(k * kEntrySize + kPasswordAt);
        std::copy(password.begin(), password.end(), bytes.begin() + at);
    }
    return bytes;
}

// Uses the same layout as storedUsers: the field is zeroed and then the text is copied in, so an
// empty password leaves ten zeros and a ten-digit one leaves no terminator.
void setPassword(Bytes& table, std::size_t entry, const std::string& password)
{
    const auto at = table.begin() + static_cast<std::ptrdiff_t>(entry * kEntrySize + kPasswordAt);
    std::fill_n(at, 10, 0);
    std::copy(password.begin(), password.end(), at);
}

class PasswordPageTest : public ::testing::Test {
public:
    // The table goes into the scripted link's user section before logIn, and fill runs only after
    // the login; `stored` keeps the table as it was placed.
    void logIn(Bytes table = storedUsers())
    {
        stored = std::move(table);
        session.script->sections[SECTION_USER] = stored;
        session.logIn();
        ASSERT_TRUE(page.fill());
    }
    std::u16string line() const { return page.resultText(); }

    WorkerSession session;
    SkinPackSetupSkin skin;
    // It is declared after session and skin, so both are constructed before the page receives
    // them.
    PasswordPageLogic page{session, skin};
    Bytes stored;
};

struct ChangeCase {
    const char* name;
    std::size_t account;
    std::optional<std::string> stored;  // the entry's password on the recorder (default: its own)
    const char* current;
    const char* fresh;
    const char* confirm;
    const char16_t* line;                 // what the message line says after UPDATE
    std::optional<std::string> written;  // the entry's password as written; none: nothing sent
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasswordChange : public PasswordPageTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PasswordChange, UpdateChecksThePasswordsAndWritesOnlyAChangeThatHolds)
{
    const ChangeCase& c = GetParam();
    // Account indexes 0 to 8 map to table entries 1 to 9, so entry 0 is never reached.
    const std::size_t entry = c.account + 1;
    Bytes table = storedUsers();
    // A case with its own stored password overrides that entry before login, for example "4321"
    // for entry 1 instead of "1111".
    if (c.stored)
        setPassword(table, entry, *c.stored);
    logIn(table);
    ASSERT_TRUE(page.chooseAccount(c.account));
    EXPECT_EQ(page.tableEntry(), entry);
    // Until an edit has been typed in, updateAllowed stays false, as the message-line test checks
    // right after login.
    page.typed(PasswordEdit::Current);
    ASSERT_TRUE(page.updateAllowed());

    page.change(c.current, c.fresh, c.confirm);
    EXPECT_FALSE(page.modified());
    EXPECT_FALSE(page.updateAllowed());
    // A rejected change sends neither a section write nor an APPLY packet, and its message shows
    // at once.
    if (!c.written) {
        EXPECT_EQ(line(), c.line);
        EXPECT_TRUE(session.script->writes.empty());
        EXPECT_TRUE(session.script->sentOfType(PACKET_APPLY).empty());
        return;
    }
    // Complete only once the recorder accepted.
    EXPECT_EQ(line(), u"SENDING UPDATE...");
    // There is one write of the whole table, equal to the stored table except for the entry's ten
    // password bytes.
    ASSERT_EQ(session.script->writes.size(), 1u);
    Bytes expected = table;
    setPassword(expected, entry, *c.written);
    EXPECT_EQ(session.script->writes[0].data, expected);
    // answer(1) is the recorder accepting. Only then does the line move to the case's message,
    // while answer(0) in the refusal test gives Refused.
    session.answer(1);
    EXPECT_EQ(line(), c.line);
}

// In NewPasswordOfElevenDigits the current password "1111" is entry 1's own, yet the case still
// ends in CURRENT PASSWORD ERROR with nothing sent.
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordChange,
    ::testing::Values(
        ChangeCase{"EmptyNewPasswordClearsTheAccount", 0, "4321", "4321", "", "", u"CHANGE PASSWORD COMPLETE", ""},
        ChangeCase{"TenDigitsFillTheFieldWithoutTerminator", 4, std::nullopt, "1555", "0123456789", "0123456789",
                   u"CHANGE PASSWORD COMPLETE", "0123456789"},
        ChangeCase{"StoredTenDigitsCompareWhole", 2, "9876543210", "9876543210", "5", "5",
                   u"CHANGE PASSWORD COMPLETE", "5"},
        ChangeCase{"LastAccountIsUserSixEntryNine", 8, std::nullopt, "1999", "77", "77", u"CHANGE PASSWORD COMPLETE",
                   "77"},
        ChangeCase{"WrongCurrentPassword", 0, std::nullopt, "1112", "5", "5", u"CURRENT PASSWORD ERROR", std::nullopt},
        ChangeCase{"CurrentPasswordMissing", 0, std::nullopt, "", "5", "5", u"CURRENT PASSWORD ERROR", std::nullopt},
        ChangeCase{"NewPasswordOfElevenDigits", 0, std::nullopt, "1111", "01234567890", "01234567890",
                   u"CURRENT PASSWORD ERROR", std::nullopt},
        ChangeCase{"ConfirmationDiffers", 1, std::nullopt, "1222", "1234", "1243", u"NEW PASSWORD INPUT ERROR",
                   std::nullopt},
        ChangeCase{"LettersNeverReachTheRecorder", 1, std::nullopt, "1222", "12a4", "12a4",
                   u"NEW PASSWORD INPUT ERROR", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordPageTest, TheMessageLineFollowsEachStep)
{
    logIn();
    EXPECT_EQ(line(), u"PLEASE SELECT USER ID");
    EXPECT_EQ(page.account(), 0u);
    EXPECT_FALSE(page.updateAllowed());

    const std::pair<PasswordEdit, const char16_t*> steps[] = {{PasswordEdit::Current, u"PASSWORD INPUT"},
                                                              {PasswordEdit::New, u"NEW PASSWORD INPUT"},
                                                              {PasswordEdit::Confirm, u"RETRY NEW PASSWORD INPUT"}};
    for (const auto& [edit, text] : steps) {
        page.typed(edit);
        EXPECT_EQ(line(), text);
        EXPECT_TRUE(page.updateAllowed());
    }
    // "1111" is the stored password of account 0 (entry 1), so the change to "2" goes out, and
    // once it is accepted pageData reads "2" for entry 1.
    page.change("1111", "2", "2");
    session.answer(1);
    EXPECT_EQ(line(), u"CHANGE PASSWORD COMPLETE");
    EXPECT_EQ(page.pageData().password(1), "2");

    // Choosing another account starts over, with nothing to write.
    ASSERT_TRUE(page.chooseAccount(3));
    EXPECT_EQ(line(), u"PLEASE SELECT USER ID");
    EXPECT_FALSE(page.updateAllowed());
    page.typed(PasswordEdit::New);
    EXPECT_EQ(line(), u"NEW PASSWORD INPUT");
}

TEST_F(PasswordPageTest, OnlyTheNineAccountsAfterTheFirstCanBeChosen)
{
    logIn();
    EXPECT_EQ(PasswordPageLogic::kAccounts, 9u);
    ASSERT_TRUE(page.chooseAccount(8));
    EXPECT_EQ(page.tableEntry(), 9u);
    // Index 9 is past the nine accounts, so chooseAccount refuses it and the chosen account stays
    // 8.
    EXPECT_FALSE(page.chooseAccount(9));  // there is no tenth account
    EXPECT_EQ(page.account(), 8u);
    ASSERT_TRUE(page.chooseAccount(0));
    EXPECT_EQ(page.tableEntry(), 1u);  // never entry 0, the administrator
    page.typed(PasswordEdit::Current);
    page.change("1000", "5", "5");  // entry 0's password does not open entry 1
    EXPECT_EQ(line(), u"CURRENT PASSWORD ERROR");
    EXPECT_TRUE(session.script->writes.empty());
}

TEST_F(PasswordPageTest, ARefusedOrCutOffChangeIsNeverCalledComplete)
{
    logIn();
    page.typed(PasswordEdit::Current);
    page.change("1111", "3", "3");
    // answer(0) is the recorder refusing the change.
    session.answer(0);
    EXPECT_EQ(page.result(), PageResult::Refused);
    session.end();  // a refusal ends the session; the page keeps saying why
    page.sessionEnded();
    EXPECT_EQ(line(), u"UPDATE REFUSED BY THE DVR");

    // The writes and the link's window are reset before the second login, the same reset
    // PagesWithoutDataTest does.
    session.script->writes.clear();
    session.script->window = nullptr;
    logIn();
    page.typed(PasswordEdit::Current);
    page.change("1111", "3", "3");
    // This time the session ends with no answer at all, and that must not read as complete.
    session.end();
    page.sessionEnded();
    EXPECT_EQ(line(), u"CONNECTION ENDED BEFORE THE DVR ANSWERED");
}

} // namespace
