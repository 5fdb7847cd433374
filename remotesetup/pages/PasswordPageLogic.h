#pragma once

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vordel::remotesetup {

// What the password page's message line says; the values are the skin's
// caption numbers of the texts.
enum class PasswordMessage : std::uint16_t {
    SelectUserId = 199,           // "PLEASE SELECT USER ID"
    PasswordInput = 200,          // typing the current password
    NewPasswordInput = 201,       // typing the new password
    RetryNewPasswordInput = 202,  // typing the confirmation
    ChangeComplete = 204,         // "CHANGE PASSWORD COMPLETE": the recorder took it
    NewPasswordInputError = 205,  // new password and confirmation differ
    CurrentPasswordError = 206,   // wrong current password, or a new one too long
};

// The three password edits of the page.
enum class PasswordEdit { Current, New, Confirm };

// The password page without widgets. The operator picks one of the nine
// accounts after the first (MANAGER1..3, USER1..6 stand for table entries
// 1..9), types the current password, the new one and the new one again;
// UPDATE checks them against the user table and writes the table back only
// when they hold. "CHANGE PASSWORD COMPLETE" shows once the recorder has
// accepted the write; until then the page says it is sending, and a refusal
// or a lost link is shown instead.
class PasswordPageLogic final
    : public MenuPageLogic<PasswordPageData, &CWork::readPassword, &CWork::writePassword> {
public:
    static constexpr std::size_t kAccounts = PasswordPageData::kEntries - 1;
    static constexpr std::size_t kManagers = 3;
    static constexpr std::size_t kMaxLength = PasswordPageData::kFieldSize;

    PasswordPageLogic(PageSession& session, const SetupSkin& skin);

    // Account s (0..8) chosen: message "PLEASE SELECT USER ID", nothing to
    // write (UPDATE off). False, and nothing changes, for an index outside the list.
    bool chooseAccount(std::size_t account);
    std::size_t account() const { return m_account; }
    // The user-table entry the chosen account stands for (1..9).
    std::size_t tableEntry() const { return m_account + 1; }

    // The operator typed into an edit: its message, UPDATE on.
    void typed(PasswordEdit edit);

    // What the three edits held (ANSI) when UPDATE was pressed; update()
    // checks them: a wrong current password or a new one longer than 10
    // characters says CURRENT PASSWORD ERROR; a confirmation that differs, or
    // a new password of anything but digits, NEW PASSWORD INPUT ERROR; only
    // otherwise the new password (empty clears the account) goes into the
    // entry and the table is written. UPDATE is off afterwards in every case.
    void enter(std::string_view current, std::string_view fresh, std::string_view confirm);
    // enter() and update().
    PageResult change(std::string_view current, std::string_view fresh, std::string_view confirm);

    PasswordMessage message() const { return m_message; }

protected:
    // Account 0 (MANAGER1) chosen, "PLEASE SELECT USER ID".
    void loadWorkingCopy() override;
    bool readyToWrite() override;
    std::u16string textFor(PageResult result) const override;

private:
    void say(PasswordMessage message);

    const SetupSkin& m_skin;
    std::size_t m_account = 0;
    PasswordMessage m_message = PasswordMessage::SelectUserId;
    std::string m_current;  // what UPDATE found in the edits, until it has checked them
    std::string m_fresh;
    std::string m_confirm;
};

} // namespace vordel::remotesetup
