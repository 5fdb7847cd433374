/*
 * Changes the password of one of kAccounts accounts. change() stores the three typed strings
 * through enter() and runs update(). readyToWrite then takes the strings and clears them, and
 * checks the current one against the password the recorder sent. If the checks pass, it puts the
 * new password into the working copy. Status is held in m_message as a skin caption number and
 * shown through textFor while the result is None.
 */
#include "remotesetup/pages/PasswordPageLogic.h"

#include <algorithm>
#include <utility>

namespace vordel::remotesetup {
namespace {

bool digitsOnly(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

PasswordPageLogic::PasswordPageLogic(PageSession& session, const SetupSkin& skin)
    : MenuPageLogic(session), m_skin(skin)
{
}

bool PasswordPageLogic::chooseAccount(std::size_t account)
{
    // An out-of-range account keeps the previous one and returns false.
    if (account >= kAccounts)
        return false;
    m_account = account;
    say(PasswordMessage::SelectUserId);
    // Choosing an account is not counted as an edit.
    clearModified();
    return true;
}

void PasswordPageLogic::typed(PasswordEdit edit)
{
    switch (edit) {
    case PasswordEdit::Current: say(PasswordMessage::PasswordInput); break;
    case PasswordEdit::New: say(PasswordMessage::NewPasswordInput); break;
    case PasswordEdit::Confirm: say(PasswordMessage::RetryNewPasswordInput); break;
    }
    userChanged();
}

void PasswordPageLogic::enter(std::string_view current, std::string_view fresh, std::string_view confirm)
{
    m_current = current;
    m_fresh = fresh;
    m_confirm = confirm;
}

PageResult PasswordPageLogic::change(std::string_view current, std::string_view fresh, std::string_view confirm)
{
    enter(current, fresh, confirm);
    return update();
}

bool PasswordPageLogic::readyToWrite()
{
    // The typed passwords are not kept once checked.
    const std::string current = std::exchange(m_current, {});
    const std::string fresh = std::exchange(m_fresh, {});
    const std::string confirm = std::exchange(m_confirm, {});
    // Checked against pageData(), the recorder's copy, not the working one. A new password that is
    // too long is reported as a current-password error.
    if (current != pageData().password(tableEntry()) || fresh.size() > kMaxLength) {
        say(PasswordMessage::CurrentPasswordError);
        return false;
    }
    // An empty new password with an empty confirmation passes, because all_of holds on an empty
    // range.
    if (fresh != confirm || !digitsOnly(fresh)) {
        say(PasswordMessage::NewPasswordInputError);
        return false;
    }
    working().setPassword(tableEntry(), fresh);
    return true;
}

void PasswordPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    m_account = 0;
    m_message = PasswordMessage::SelectUserId;
}

std::u16string PasswordPageLogic::textFor(PageResult result) const
{
    switch (result) {
    // m_message's value is a caption number of the skin.
    case PageResult::None: return m_skin.caption(static_cast<std::uint16_t>(m_message));
    case PageResult::Complete: return m_skin.caption(static_cast<std::uint16_t>(PasswordMessage::ChangeComplete));
    default: return SetupPageLogic::textFor(result);
    }
}

void PasswordPageLogic::say(PasswordMessage message)
{
    m_message = message;
    // A None result makes textFor return this message's caption.
    setResult(PageResult::None);
}

} // namespace vordel::remotesetup
