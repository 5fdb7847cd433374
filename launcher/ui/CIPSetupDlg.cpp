/*
 * Builds a fixed-size connection editor with absolute geometry, fills it from the given site, and
 * on OK turns the field texts into a SiteRecord through siteFromFields. A failed check comes back
 * as a Caption, which is shown through OperatorMessages while the dialog stays open and m_record
 * stays unchanged. On success the record is stored and the dialog accepted. The DDNS controls are
 * created, filled and disabled, but they stay hidden, so only the manual address mode is ever
 * visible.
 */
#include "launcher/ui/CIPSetupDlg.h"

#include "launcher/core/LauncherSkin.h"
#include "launcher/core/MainButtons.h"
#include "launcher/core/SiteEditRules.h"
#include "launcher/ui/KeySwallower.h"
#include "launcher/ui/OperatorMessages.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace vordel::launcher {
namespace {

namespace c = captions;

constexpr QSize kFieldSize(220, 20);
constexpr QSize kLabelSize(100, 20);
constexpr QSize kButtonSize(150, 25);

} // namespace

CIPSetupDlg::CIPSetupDlg(const LauncherSkin& skin, OperatorMessages& messages, const SiteRecord& record,
                         QWidget* parent)
    : QDialog(parent), m_skin(skin), m_messages(messages), m_record(record)
{
    setObjectName(QStringLiteral("CIPSetupDlg"));
    // The swallower is parented to the dialog, so Qt deletes it together with the dialog.
    new KeySwallower(this, KeySwallower::Space::Pass);
    setWindowTitle(dialogTitle(skin, kNameSetupTitle));
    setFixedSize(kWidth, kHeight);

    auto group = [this](int id, const Caption& caption, const QRect& place) {
        auto* box = new QGroupBox(captionText(m_skin, caption), this);
        box->setObjectName(QStringLiteral("Group%1").arg(id));
        box->setGeometry(place);
        return box;
    };
    // The boxes are sibling widgets that overlap rather than nest: the connection box (x 20..400,
    // y 28..148) and the login box (y 158..248) lie inside the outer box's 10..410 by 8..298.
    group(1020, c::kEditorGroup, QRect(10, 8, 400, 290));
    group(1021, c::kEditorConnection, QRect(20, 28, 380, 120));
    group(1022, c::kEditorLogin, QRect(20, 158, 380, 90));

    label(1025, captionText(skin, c::kEditorAddress), QRect(QPoint(50, 50), kLabelSize));
    label(1026, captionText(skin, c::kEditorPort), QRect(QPoint(50, 80), kLabelSize));
    label(1029, captionText(skin, c::kEditorLocation), QRect(QPoint(50, 110), kLabelSize));
    label(1027, captionText(skin, c::kEditorUserId), QRect(QPoint(50, 185), kLabelSize));
    label(1028, captionText(skin, c::kEditorPassword), QRect(QPoint(50, 215), kLabelSize));
    // maxLength caps typing, and QLineEdit also cuts longer text passed to setText, so fillFrom
    // shows at most this many characters.
    m_address = edit(1035, QRect(QPoint(160, 50), kFieldSize), kAddressTypingLimit);
    m_port = edit(1036, QRect(QPoint(160, 80), kFieldSize), kPortTypingLimit);
    // The validator accepts any run of digits, including an empty one, so the field can be cleared
    // while typing; the range itself is handled by onPortEdited and siteFromFields.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_location = edit(1039, QRect(QPoint(160, 110), kFieldSize), kLocationTypingLimit);
    m_userId = edit(1037, QRect(QPoint(160, 185), kFieldSize), kUserIdTypingLimit);
    m_password = edit(1038, QRect(QPoint(160, 215), kFieldSize), kPasswordTypingLimit);
    m_password->setEchoMode(QLineEdit::Password);

    // The DDNS mode is not offered: its fields exist but stay hidden.
    label(1023, captionText(skin, c::kEditorDdnsId), QRect(QPoint(50, 50), kLabelSize))->hide();
    label(1024, captionText(skin, c::kEditorDdnsName), QRect(QPoint(50, 80), kLabelSize))->hide();
    m_ddnsMember = edit(1032, QRect(QPoint(160, 50), kFieldSize), static_cast<int>(site::kDdnsMemberWidth - 1));
    m_ddnsName = edit(1033, QRect(QPoint(160, 80), kFieldSize), static_cast<int>(site::kDdnsNameWidth - 1));
    m_ddnsMember->hide();
    m_ddnsName->hide();
    m_ddnsTest = new QPushButton(captionText(skin, c::kEditorDdnsTest), this);
    m_ddnsTest->setObjectName(QStringLiteral("Button1034"));
    m_ddnsTest->hide();
    m_manual = new QRadioButton(captionText(skin, c::kEditorManual), this);
    m_manual->setObjectName(QStringLiteral("Radio1030"));
    m_manual->hide();
    m_ddns = new QRadioButton(captionText(skin, c::kEditorDdns), this);
    m_ddns->setObjectName(QStringLiteral("Radio1031"));
    m_ddns->hide();

    m_ok = new QPushButton(captionText(skin, c::kEditorOk), this);
    m_ok->setObjectName(QStringLiteral("Button1058"));
    m_ok->setGeometry(QRect(QPoint(50, 260), kButtonSize));
    m_cancel = new QPushButton(captionText(skin, c::kEditorCancel), this);
    m_cancel->setObjectName(QStringLiteral("Button1059"));
    m_cancel->setGeometry(QRect(QPoint(210, 260), kButtonSize));
    // With autoDefault off, no button becomes the dialog's default, so pressing Enter in a field
    // does not press OK.
    for (QPushButton* button : {m_ok, m_cancel, m_ddnsTest})
        button->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CIPSetupDlg::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged fires for setText as well as for typing; it is connected before fillFrom runs,
    // so a stored port above the limit is clamped as soon as it is shown.
    connect(m_port, &QLineEdit::textChanged, this, &CIPSetupDlg::onPortEdited);

    // Manual mode enables the address and port and disables the hidden DDNS controls.
    selectManualMode();
    fillFrom(record);
    // Centres the dialog on the parent by moving its own centre onto the parent's centre; without
    // a parent, Qt's default placement is kept.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

QLabel* CIPSetupDlg::label(int id, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Label%1").arg(id));
    label->setGeometry(place);
    return label;
}

QLineEdit* CIPSetupDlg::edit(int id, const QRect& place, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(id));
    edit->setGeometry(place);
    edit->setMaxLength(maxLength);
    return edit;
}

void CIPSetupDlg::selectManualMode()
{
    m_manual->setChecked(true);
    m_ddns->setChecked(false);
    m_address->setEnabled(true);
    m_port->setEnabled(true);
    m_ddnsMember->setEnabled(false);
    m_ddnsName->setEnabled(false);
    m_ddnsTest->setEnabled(false);
}

void CIPSetupDlg::fillFrom(const SiteRecord& record)
{
    m_address->setText(toQString(record.address));
    // Going through the textChanged connection, a stored port of 65535 is shown as "65535", then
    // clamped and replaced with "65530".
    m_port->setText(QString::number(record.port));
    m_location->setText(toQString(record.location));
    m_userId->setText(toQString(record.userId));
    m_password->setText(toQString(record.password));
    m_ddnsMember->setText(toQString(record.ddnsMember));
    m_ddnsName->setText(toQString(record.ddnsName));
}

void CIPSetupDlg::onPortEdited(const QString& text)
{
    // Only differing text is set back. The second textChanged that setText causes then yields the
    // same clamped text, so the loop stops after one round; e.g. "70000" becomes "65530", and
    // "65530" is left alone.
    const QString clamped = toQString(clampPortText(text.toStdU16String()));
    if (clamped != text)
        m_port->setText(clamped);
}

void CIPSetupDlg::onOk()
{
    // Only the five visible fields are passed, in the order address, port, location, user ID,
    // password; text in the hidden DDNS fields plays no part.
    const SiteEditFields fields{m_address->text().toStdU16String(), m_port->text().toStdU16String(),
                                m_location->text().toStdU16String(), m_userId->text().toStdU16String(),
                                m_password->text().toStdU16String()};
    const auto result = siteFromFields(fields);
    // The result holds either the Caption of the first failed check or the finished SiteRecord.
    if (const Caption* failure = std::get_if<Caption>(&result)) {
        m_messages.show(this, captionText(m_skin, *failure));
        return;
    }
    m_record = std::get<SiteRecord>(result);
    accept();
}

} // namespace vordel::launcher
