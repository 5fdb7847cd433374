#pragma once

#include "launcher/registry/SiteRecord.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vordel::launcher {

class LauncherSkin;
class OperatorMessages;

// The connection editor: one site's address, port, location, user ID and
// password. OK checks the fields (address, port 1..65530, user ID) and
// keeps the edited site as an address site; a port above 65530 is turned
// into 65530 as it is typed. Enter and Escape do not end it.
class CIPSetupDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 426;
    static constexpr int kHeight = 340;

    CIPSetupDlg(const LauncherSkin& skin, OperatorMessages& messages, const SiteRecord& record, QWidget* parent);

    // The edited site (the given one until OK succeeds).
    const SiteRecord& record() const { return m_record; }

    QLineEdit* addressEdit() const { return m_address; }
    QLineEdit* portEdit() const { return m_port; }
    QLineEdit* locationEdit() const { return m_location; }
    QLineEdit* userIdEdit() const { return m_userId; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* label(int id, const QString& text, const QRect& place);
    QLineEdit* edit(int id, const QRect& place, int maxLength);
    void fillFrom(const SiteRecord& record);
    void selectManualMode();
    void onOk();
    void onPortEdited(const QString& text);

    const LauncherSkin& m_skin;
    OperatorMessages& m_messages;
    SiteRecord m_record;
    QLineEdit* m_address;
    QLineEdit* m_port;
    QLineEdit* m_location;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QLineEdit* m_ddnsMember;
    QLineEdit* m_ddnsName;
    QRadioButton* m_manual;
    QRadioButton* m_ddns;
    QPushButton* m_ddnsTest;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace vordel::launcher
