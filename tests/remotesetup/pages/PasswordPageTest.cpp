// The password page's window (offscreen): its key filter, the accounts it
// offers, the message line after each step, a change that goes to the
// recorder simulator through the setup window and comes back, and a change
// the recorder refuses.
#include "ConnectedPage.h"
#include "StandalonePage.h"

#include "remotesetup/pages/CRemoteConfigPasswdDlg.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::Changes;

namespace {

// The page's edits are reached by object name: Edit3186 is the current password, Edit3187 the new
// one, Edit3188 the confirmation and Message3189 the message line.
QLineEdit* edit(QWidget* page, const char* name)
{
    return page->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QString message(QWidget* page)
{
    return edit(page, "Message3189")->text();
}

// Types into the current, new and confirm edits of the page as the operator would.
void typeAll(QWidget* page, const QString& current, const QString& fresh, const QString& confirm)
{
    // keyClicks sends real key events, so each character passes the page's key filter as an
    // operator's would; an empty string types nothing.
    QTest::keyClicks(edit(page, "Edit3186"), current);
    QTest::keyClicks(edit(page, "Edit3187"), fresh);
    QTest::keyClicks(edit(page, "Edit3188"), confirm);
}

using StandalonePage = vordel::remotesetup::test::StandalonePage<CRemoteConfigPasswdDlg, SetupPageId::Password>;
using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteConfigPasswdDlg, SetupPageId::Password>;

} // namespace

class PasswordPageTest : public QObject {
    Q_OBJECT
private slots:
    // Each row sends one key to the new-password edit after "12" was typed there, and states what
    // the edit holds afterwards.
    void onlyMainKeyboardDigitsAndEditingKeysPass_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");  // the edit held "12" before the key
        QTest::newRow("digit") << int(Qt::Key_7) << int(Qt::NoModifier) << QStringLiteral("7") << QStringLiteral("127");
        // It has the same key code as the plain digit, and the keypad modifier alone makes the
        // page refuse it.
        QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << QStringLiteral("7")
                                      << QStringLiteral("12");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << QStringLiteral("a") << QStringLiteral("12");
        QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << QStringLiteral("!")
                                       << QStringLiteral("12");
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << QStringLiteral(" ")
                               << QStringLiteral("12");
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QString() << QStringLiteral("1");
        // Home is checked only by what follows: the cursor moves to the start, so the Delete sent
        // next removes "1" and leaves "2".
        QTest::newRow("home then delete")
            << int(Qt::Key_Home) << int(Qt::NoModifier) << QString() << QStringLiteral("2");
    }

    void onlyMainKeyboardDigitsAndEditingKeysPass()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        StandalonePage p;
        QLineEdit* field = edit(&p.page, "Edit3187");
        QTest::keyClicks(field, QStringLiteral("12"));
        // The event is built by hand so that the row's exact modifiers and text reach the filter.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(field, &press);
        if (key == Qt::Key_Home)
            QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), kept);
    }

    void nothingLongerThanTenDigitsOrOtherThanDigitsGetsIn()
    {
        StandalonePage p;
        QLineEdit* field = edit(&p.page, "Edit3187");
        // Of eleven typed digits, the first ten are kept.
        QTest::keyClicks(field, QStringLiteral("01234567890"));
        QCOMPARE(field->text(), QStringLiteral("0123456789"));
        field->clear();
        field->insert(QStringLiteral("12ab"));  // as a paste would
        // Text with letters is refused whole, so not even "12" gets in.
        QCOMPARE(field->text(), QString());
        field->insert(QStringLiteral("123456789012"));
        QCOMPARE(field->text(), QString());  // refused whole, not cut to ten
    }

    // Return and Escape in an edit, and Space or Enter on the UPDATE button (Space is what a push
    // button normally takes as a click), must send nothing and keep the typed text.
    void enterAndEscapePressNothing()
    {
        StandalonePage p;
        // UPDATE is enabled here with an empty current password and "5" twice, so only the keys
        // below could press it.
        typeAll(&p.page, QString(), QStringLiteral("5"), QStringLiteral("5"));
        QVERIFY(p.page.updateButton()->isEnabled());
        QTest::keyClick(edit(&p.page, "Edit3188"), Qt::Key_Return);
        QTest::keyClick(edit(&p.page, "Edit3188"), Qt::Key_Escape);
        QTest::keyClick(p.page.updateButton(), Qt::Key_Space);
        QTest::keyClick(p.page.updateButton(), Qt::Key_Enter);
        QVERIFY(p.session.script->writes.empty());
        QCOMPARE(edit(&p.page, "Edit3188")->text(), QStringLiteral("5"));
    }

    void theAccountsAndTheMessagesAfterEachStep()
    {
        StandalonePage p;
        auto* accounts = p.page.findChild<QComboBox*>(QStringLiteral("List3185"));
        QStringList names;
        for (int i = 0; i < accounts->count(); ++i)
            names << accounts->itemText(i);
        // There are nine accounts, matching the logic's entries 1 to 9; the first, index 0, starts
        // selected.
        QCOMPARE(names.join(QLatin1Char(' ')),
                 QStringLiteral("MANAGER1 MANAGER2 MANAGER3 USER1 USER2 USER3 USER4 USER5 USER6"));
        QCOMPARE(accounts->currentIndex(), 0);
        QCOMPARE(message(&p.page), QStringLiteral("PLEASE SELECT USER ID"));
        QVERIFY(!p.page.updateButton()->isEnabled());

        const std::pair<const char*, const char*> steps[] = {{"Edit3186", "PASSWORD INPUT"},
                                                             {"Edit3187", "NEW PASSWORD INPUT"},
                                                             {"Edit3188", "RETRY NEW PASSWORD INPUT"}};
        for (const auto& [name, text] : steps) {
            // Typing one digit into each edit in turn sets that step's message and enables UPDATE.
            QTest::keyClicks(edit(&p.page, name), QStringLiteral("4"));
            QCOMPARE(message(&p.page), QString::fromLatin1(text));
            QVERIFY(p.page.updateButton()->isEnabled());
        }

        // Current "4" is wrong (the account has no password): nothing is sent, the edits are emptied.
        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        QCOMPARE(message(&p.page), QStringLiteral("CURRENT PASSWORD ERROR"));
        QCOMPARE(edit(&p.page, "Edit3187")->text(), QString());
        QVERIFY(!p.page.updateButton()->isEnabled());
        QVERIFY(p.session.script->writes.empty());

        // With the edits emptied, the current password is left empty, and the differing "12" and
        // "13" produce an error about the new password rather than the current one.
        typeAll(&p.page, QString(), QStringLiteral("12"), QStringLiteral("13"));
        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        QCOMPARE(message(&p.page), QStringLiteral("NEW PASSWORD INPUT ERROR"));

        // Choosing another account starts over: the prompt returns and UPDATE is disabled.
        accounts->setCurrentIndex(5);
        QCOMPARE(message(&p.page), QStringLiteral("PLEASE SELECT USER ID"));
        QVERIFY(!p.page.updateButton()->isEnabled());
    }

    void aNewPasswordGoesToTheRecorderAndOpensTheAccountAfterwards()
    {
        ConnectedPage p;
        QVERIFY(p.connect());
        p.rig.grab(QStringLiteral("page-password"));

        p.control<QComboBox>("List3185")->setCurrentIndex(4);  // USER2, table entry 5
        typeAll(p.page, QString(), QStringLiteral("2468"), QStringLiteral("2468"));
        p.rig.grab(QStringLiteral("page-password-typed"));
        QVERIFY(p.rig.update(p.page));
        QCOMPARE(message(p.page), QStringLiteral("CHANGE PASSWORD COMPLETE"));
        p.rig.grab(QStringLiteral("page-password-complete"));
        // Section 13 holds the user table, where entry 5's password starts at 5 × 44 + 14 = 234.
        constexpr std::size_t kAt = 5 * 44 + 14;
        // Only bytes 234 to 237 change, the four digits of "2468". The rest of that field was
        // already zero, and no other section differs.
        QCOMPARE(p.changes(), (Changes{{13, {kAt, kAt + 1, kAt + 2, kAt + 3}}}));
        const std::vector<std::uint8_t> accounts = p.rig.stored(13);
        QCOMPARE(std::string(accounts.begin() + kAt, accounts.begin() + kAt + 4), std::string("2468"));

        // After reconnecting, the page is filled again from the recorder and is back at its first
        // prompt.
        QVERIFY(p.reconnect());
        auto* page = p.page;
        QCOMPARE(message(page), QStringLiteral("PLEASE SELECT USER ID"));
        p.control<QComboBox>("List3185")->setCurrentIndex(4);
        typeAll(page, QString(), QString(), QString());
        // Typing "1" and erasing it leaves all three edits empty but still counts as typing, so
        // UPDATE can be pressed with an empty current password.
        QTest::keyClicks(edit(page, "Edit3187"), QStringLiteral("1"));
        QTest::keyClick(edit(page, "Edit3187"), Qt::Key_Backspace);
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        QCOMPARE(message(page), QStringLiteral("CURRENT PASSWORD ERROR"));  // the old (empty) one no longer opens it
        // Now the right current password goes in with an empty new password and confirmation, the
        // clearing change also covered by the logic test.
        typeAll(page, QStringLiteral("2468"), QString(), QString());
        QVERIFY(p.rig.update(page));
        QCOMPARE(message(page), QStringLiteral("CHANGE PASSWORD COMPLETE"));
        // Section 13 is back to the bytes of the reading kept as `before`.
        QCOMPARE(p.rig.stored(13), p.before.at(13));  // an empty new password cleared it again
    }

    void aRefusedChangeIsShownAndChangesNothing()
    {
        // The simulator is told to refuse applies, so the change goes out but is turned down.
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.rejectApplies = true; });
        QVERIFY(p.connect());
        typeAll(p.page, QString(), QStringLiteral("77"), QStringLiteral("77"));
        QVERIFY(p.rig.update(p.page));
        QCOMPARE(message(p.page), QStringLiteral("UPDATE REFUSED BY THE DVR"));
        // The refusal ends the session; the pages stay for reading and still say why.
        QTRY_VERIFY_WITH_TIMEOUT(p.rig.connectButton()->isEnabled(), test::kPatienceMs);
        QCOMPARE(message(p.page), QStringLiteral("UPDATE REFUSED BY THE DVR"));
        QVERIFY(p.page->isVisible());
        // The page stays on screen after the session ends, but with UPDATE disabled.
        QVERIFY(!p.page->updateButton()->isEnabled());
        // Every section the recorder holds still equals the reading kept as `before`.
        QCOMPARE(p.rig.recorderSections(), p.before);
        p.rig.grab(QStringLiteral("page-password-refused"));
    }
};

QTEST_MAIN(PasswordPageTest)
#include "PasswordPageTest.moc"
