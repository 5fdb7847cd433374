#pragma once

#include "remotesetup/pages/PasswordPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace vordel::remotesetup {

// The password page (tab "Password"): one of the nine accounts after the
// first, its current password, the new one and the new one again, and a
// message line that says what to do and how the change ended. Only the digit
// keys of the main keyboard and the editing keys reach its controls.
class CRemoteConfigPasswdDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    CRemoteConfigPasswdDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

    // The page's key filter: digits 0..9 of the main keyboard, Backspace, Tab,
    // End, Home, the arrows and Delete pass; every other key is dropped.
    static bool keyPasses(const QKeyEvent& event);

protected:
    void showValues() override;
    void collectValues() override;
    void showResult(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PasswordPageLogic& page() { return logicAs<PasswordPageLogic>(); }
    void onAccountChosen(int index);
    void emptyEdits();

    QComboBox* m_accounts = nullptr;
    std::array<QLineEdit*, 3> m_edits{};  // current, new, confirm
    QLineEdit* m_message = nullptr;
};

} // namespace vordel::remotesetup
