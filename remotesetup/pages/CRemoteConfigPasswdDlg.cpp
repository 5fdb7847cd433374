/*
 * Builds the password page: an account list, three masked digit-only edits (current, new,
 * confirm), and a read-only message line that replaces the base page's result line. Input is
 * limited in two ways: a regular-expression validator on the edits, and a key filter installed on
 * the list, the edits and the update button. Typing tells PasswordPageLogic which edit changed.
 * collectValues hands all three texts to the logic and then clears the edits. showValues and
 * choosing another account also clear them, so entered passwords don't stay on screen.
 */
#include "remotesetup/pages/CRemoteConfigPasswdDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vordel::remotesetup {
namespace {

constexpr int kFieldWidth = 200;
constexpr int kAccountTop = 60;
constexpr QRect kMessageRect{grid::kLabelX, 280, 560, 30};

constexpr std::array<grid::CaptionedRow<PasswordEdit>, 3> kEditRows{{
    {PasswordEdit::Current, 3182, 194, 3186},
    {PasswordEdit::New, 3183, 195, 3187},
    {PasswordEdit::Confirm, 3184, 196, 3188},
}};

constexpr std::uint16_t kManagerCaption = 197;
constexpr std::uint16_t kUserCaption = 198;

} // namespace

CRemoteConfigPasswdDlg::CRemoteConfigPasswdDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<PasswordPageLogic>(env.session, env.skin), parent)
{
    using namespace grid;
    pagecontrols::label(this, 3181, label(kAccountTop), skinText(193));
    m_accounts = pagecontrols::list(this, QStringLiteral("List"), 3185, field(kAccountTop, kFieldWidth));
    for (std::size_t s = 0; s < PasswordPageLogic::kAccounts; ++s) {
        const bool manager = s < PasswordPageLogic::kManagers;
        // Indexes below kManagers are managers numbered from 1; the rest restart at 1 as users.
        // For example, with kManagers of 2, index 1 is manager 2 and index 2 is user 1.
        const auto number = manager ? s + 1 : s + 1 - PasswordPageLogic::kManagers;
        m_accounts->addItem(skinText(manager ? kManagerCaption : kUserCaption) + QString::number(number));
    }
    connect(m_accounts, &QComboBox::currentIndexChanged, this, &CRemoteConfigPasswdDlg::onAccountChosen);
    // With the filter on the list, only keys that pass keyPasses reach it as well.
    m_accounts->installEventFilter(this);

    // Digits only, at most ten: a longer or other text is refused whole,
    // however it arrives (typed or pasted), never cut.
    const auto* digits = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(PasswordPageLogic::kMaxLength)), this);
    for (std::size_t i = 0; i < kEditRows.size(); ++i) {
        const auto& row = kEditRows[i];
        // The edit rows start one 50-pixel step below the account row, at 110, 160 and 210.
        const int y = kAccountTop + static_cast<int>(i + 1) * 50;
        pagecontrols::label(this, row.labelId, label(y), skinText(row.caption));
        auto* edit = pagecontrols::placed<QLineEdit>(this, QStringLiteral("Edit"), row.controlId, field(y, kFieldWidth));
        edit->setEchoMode(QLineEdit::Password);
        edit->setValidator(digits);
        edit->installEventFilter(this);
        // textEdited fires only for operator edits, not for clear(), so emptyEdits reports no
        // change.
        connect(edit, &QLineEdit::textEdited, this, [this, which = row.key] {
            page().typed(which);
            noteUserChange();
        });
        m_edits[i] = edit;
    }

    m_message = pagecontrols::placed<QLineEdit>(this, QStringLiteral("Message"), 3189, kMessageRect);
    m_message->setReadOnly(true);
    m_message->setFocusPolicy(Qt::NoFocus);
    m_message->setAlignment(Qt::AlignCenter);
    resultLine()->hide();  // the message line says it all
    // With the filter on the button, only the listed keys act on it while it has focus.
    updateButton()->installEventFilter(this);
}

bool CRemoteConfigPasswdDlg::keyPasses(const QKeyEvent& event)
{
    const int key = event.key();
    // A digit key passes only from the main keyboard; the same digit with KeypadModifier is
    // dropped.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return !(event.modifiers() & Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

bool CRemoteConfigPasswdDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key press before the watched control sees it. Every other event
    // type goes to the base filter.
    if (event->type() == QEvent::KeyPress && !keyPasses(*static_cast<QKeyEvent*>(event)))
        return true;
    return SetupPageWidget::eventFilter(watched, event);
}

void CRemoteConfigPasswdDlg::showValues()
{
    m_accounts->setCurrentIndex(static_cast<int>(page().account()));
    emptyEdits();
}

void CRemoteConfigPasswdDlg::collectValues()
{
    // The edits are read in m_edits order, current, new, confirm, which is the argument order of
    // enter.
    page().enter(m_edits[0]->text().toStdString(), m_edits[1]->text().toStdString(), m_edits[2]->text().toStdString());
    emptyEdits();
}

void CRemoteConfigPasswdDlg::showResult(const QString& text)
{
    m_message->setText(text);
}

void CRemoteConfigPasswdDlg::onAccountChosen(int index)
{
    // -1 means the list has no current item. Changes made while the logic is loading are not
    // treated as a choice.
    if (page().loading() || index < 0)
        return;
    page().chooseAccount(static_cast<std::size_t>(index));
    emptyEdits();
}

void CRemoteConfigPasswdDlg::emptyEdits()
{
    for (QLineEdit* edit : m_edits)
        edit->clear();
}

} // namespace vordel::remotesetup
