// The setup window on the offscreen platform against the recorder simulator
// in-process: the connection panel's rules, CONNECT to the pages and back,
// and the faults a recorder can show. Set VORDEL_GRAB_DIR to keep a picture
// of each state.
#include "SetupWindowRig.h"

#include "remotesetup/window/SetupTexts.h"

#include <QFile>
#include <QGroupBox>
#include <QTabBar>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::kPatienceMs;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

// Passes the length explicitly, so the view needs no terminator.
QString q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class RemoteSetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    // With no defaults file yet, the panel offers only the default port and user, and the message
    // panel stands in for the page tree.
    void aFirstRunOffersThePortAndTheAdministrator()
    {
        SetupWindowRig rig;
        QVERIFY(rig.started);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        QCOMPARE(rig.window->size(), QSize(1014, 510));
        QCOMPARE(rig.edit("Address218")->text(), QString());
        QCOMPARE(rig.edit("Port219")->text(), QStringLiteral("50000"));
        QCOMPARE(rig.edit("User220")->text(), QStringLiteral("admin"));
        QCOMPARE(rig.edit("Password221")->text(), QString());
        QVERIFY(rig.idle());
        QVERIFY(rig.messagePanel()->isVisible());
        QCOMPARE(rig.messagePanel()->text(), QStringLiteral("Press the connect button"));
        QVERIFY(!rig.tree()->isVisible());
        QCOMPARE(rig.connectButton()->geometry(), QRect(800, 298, 100, 30));
        QCOMPARE(rig.child<QPushButton>("Close3004")->geometry(), QRect(810, 460, 170, 30));
        QCOMPARE(rig.edit("Port219")->geometry(), QRect(810, 138, 180, 20));
        rig.grab(QStringLiteral("setup-idle"));

        // Enter on a focused CONNECT presses nothing.
        rig.fillConnection();
        // Return on the focused CONNECT and then Escape on the window: no worker appears and the
        // window stays up, so neither key connects or closes.
        rig.connectButton()->setFocus();
        QTest::keyClick(rig.connectButton(), Qt::Key_Return);
        QTest::keyClick(rig.window, Qt::Key_Escape);
        QVERIFY(rig.window->control().worker() == nullptr);
        QVERIFY(rig.window->isVisible());
    }

    void theVersionTextIsHiddenForVendorTwo_data()
    {
        QTest::addColumn<uint>("vendor");
        QTest::addColumn<bool>("shown");
        QTest::newRow("vendor 0") << 0u << true;
        QTest::newRow("vendor 1") << 1u << true;
        QTest::newRow("vendor 2") << 2u << false;
    }

    void theVersionTextIsHiddenForVendorTwo()
    {
        QFETCH(uint, vendor);
        QFETCH(bool, shown);
        // Default simulator options, with the rig's vendor id set to the row's value.
        SetupWindowRig rig({}, {.vendor = vendor});
        auto* version = rig.child<QLabel>("Version224");
        QVERIFY(version != nullptr);
        QCOMPARE(version->isVisible(), shown);
        QCOMPARE(version->text(), QStringLiteral("Ver 1.0.0.0"));
    }

    void thePortEditKeepsItsRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("65531") << QStringLiteral("65531") << QStringLiteral("65530");
        QTest::newRow("99999") << QStringLiteral("99999") << QStringLiteral("65530");
        QTest::newRow("8016") << QStringLiteral("8016") << QStringLiteral("8016");
        // Letters are dropped as they are typed, so "8a0b" leaves "80".
        QTest::newRow("letters") << QStringLiteral("8a0b") << QStringLiteral("80");
    }

    void thePortEditKeepsItsRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        SetupWindowRig rig;
        rig.type("Port219", typed);
        QCOMPARE(rig.edit("Port219")->text(), kept);
    }

    // The administrator rule, port 0 and the defaults file, as one table.
    void connectDecides_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("portZero");
        QTest::addColumn<bool>("attempt");
        QTest::addColumn<QString>("box");
        // Only the exact spellings get past the administrator rule; "Admin" gets the one refusal
        // box.
        QTest::newRow("Admin refused") << QStringLiteral("Admin") << false << false
                                        << QStringLiteral("Only Admin has authority to access");
        QTest::newRow("admin accepted") << QStringLiteral("admin") << false << true << QString();
        QTest::newRow("ADMIN accepted") << QStringLiteral("ADMIN") << false << true << QString();
        // Port 0 gives neither an attempt nor a box.
        QTest::newRow("port 0 does nothing") << QStringLiteral("admin") << true << false << QString();
    }

    void connectDecides()
    {
        QFETCH(QString, user);
        QFETCH(bool, portZero);
        QFETCH(bool, attempt);
        QFETCH(QString, box);
        // The recorder keeps the attempt connecting: it never reports its menu.
        SetupWindowRig rig([](dvrsim::SimulatorOptions& o) { o.withholdMenuReady = true; }, {.manualClock = true});
        rig.fillConnection(user, QStringLiteral("1234"));
        if (portZero)
            rig.type("Port219", QStringLiteral("0"));
        rig.press(rig.connectButton());

        QCOMPARE(rig.window->control().worker() != nullptr, attempt);
        // The defaults file is written only when an attempt really starts.
        QCOMPARE(std::filesystem::exists(rig.defaultsPath()), attempt);
        if (box.isEmpty()) {
            QVERIFY(SetupWindowRig::boxes().isEmpty());
        } else {
            QCOMPARE(SetupWindowRig::boxes().size(), 1);
            QCOMPARE(SetupWindowRig::boxes().front()->text(), box);
            QCOMPARE(SetupWindowRig::boxes().front()->windowTitle(), QStringLiteral("Connetion Error"));
            rig.grab(QStringLiteral("setup-admin-box"), SetupWindowRig::boxes().front());
        }
        if (!attempt) {
            QVERIFY(rig.idle());
            return;
        }
        // Connecting: the panel is off; the file holds what was used, never the password.
        QVERIFY(!rig.connectButton()->isEnabled());
        QVERIFY(!rig.edit("User220")->isEnabled());
        const auto stored = SetupDefaultsFile(rig.defaultsPath()).read();
        QVERIFY(stored.has_value());
        // The stored address and port are the simulator's, taken from what `fillConnection` typed.
        QCOMPARE(q(stored->address), QStringLiteral("127.0.0.1"));
        QCOMPARE(stored->port, static_cast<std::int32_t>(rig.sim->port()));
        QCOMPARE(q(stored->user), user);
        QFile file(QString::fromStdString(rig.defaultsPath().string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains("1234"));
        QVERIFY(!bytes.contains("31003200330034"));  // as UTF-16 hex
        rig.grab(QStringLiteral("setup-connecting"));

        // DISCONNECT while connecting (offered after about 3 s): no error box, the panel is back.
        rig.manual.advance(29);
        // The button comes on from the progress thread, so the check waits for it instead of
        // reading it once.
        QTRY_VERIFY_WITH_TIMEOUT(rig.disconnectButton()->isEnabled(), kPatienceMs);
        QVERIFY(rig.window->control().progressRunning());
        rig.press(rig.disconnectButton());
        // Lets the notices queued by stopping the attempt arrive before the checks.
        QApplication::processEvents();
        QVERIFY(!rig.window->control().progressRunning());
        QVERIFY(SetupWindowRig::boxes().isEmpty());
        QVERIFY(rig.idle());
    }

    void aRecorderThatNeverReportsTheMenuEndsInDisconnectOnly()
    {
        SetupWindowRig rig([](dvrsim::SimulatorOptions& o) { o.withholdMenuReady = true; }, {.manualClock = true});
        rig.fillConnection();
        rig.press(rig.connectButton());
        const CWork* worker = rig.window->control().worker();
        QVERIFY(worker != nullptr);
        // The login completes but the menu is withheld, so DISCONNECT stays off until the progress
        // thread enables it.
        QTRY_VERIFY_WITH_TIMEOUT(worker->state() == SetupSessionState::LoggedIn, kPatienceMs);
        QVERIFY(!rig.disconnectButton()->isEnabled());

        rig.manual.advance(30);  // about 3 s
        QTRY_VERIFY_WITH_TIMEOUT(rig.disconnectButton()->isEnabled(), kPatienceMs);
        QVERIFY(!rig.connectButton()->isEnabled());
        // After 30 + 300 ticks the progress thread gives up; DISCONNECT is then the only way out,
        // and the message panel shows `kNoMenu` without any box.
        rig.manual.advance(300);  // the rest of the 30 s
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window->control().progressRunning(), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.messagePanel()->text(), q(texts::kNoMenu), kPatienceMs);
        QVERIFY(rig.disconnectButton()->isEnabled());
        QVERIFY(!rig.connectButton()->isEnabled());
        QVERIFY(SetupWindowRig::boxes().isEmpty());
        rig.grab(QStringLiteral("setup-disconnect-only"));

        // DISCONNECT from this state goes back to idle with the press-connect text.
        rig.press(rig.disconnectButton());
        QVERIFY(rig.idle());
        QCOMPARE(rig.messagePanel()->text(), QStringLiteral("Press the connect button"));
    }

    void connectShowsThePagesAndDisconnectAndConnectAgainWork()
    {
        SetupWindowRig rig;
        QVERIFY(rig.started);
        rig.fillConnection();
        rig.press(rig.connectButton());
        // Pages appear only after the simulator reports its menu and every section has been read.
        QTRY_VERIFY_WITH_TIMEOUT(rig.pagesShown(), kPatienceMs);
        QVERIFY(SetupWindowRig::boxes().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(rig.disconnectButton()->isEnabled(), kPatienceMs);
        QVERIFY(!rig.connectButton()->isEnabled());
        QCOMPARE(rig.tree()->geometry(), QRect(8, 18, 110, 430));

        QStringList roots;
        for (int i = 0; i < rig.tree()->topLevelItemCount(); ++i)
            roots << rig.tree()->topLevelItem(i)->text(0);
        QCOMPARE(roots, QStringList({QStringLiteral("Configuration"), QStringLiteral("Record"), QStringLiteral("External")}));

        const std::vector<std::vector<const char*>> captions{
            {"Camera", "Alarm", "Buzzer", "Date/Time", "Event Popup", "Interval", "Password"},
            {"Record Configuration", "Record Schedule", "Record Holiday"},
            {"Audio"}};
        // Each of the three tab controls shares one geometry, only the first is visible, each
        // starts at its first tab, and its captions follow the table above.
        for (std::size_t tab = 0; tab < kSetupTabCount; ++tab) {
            CDialogTabCtrl* tabs = rig.window->tabControl(static_cast<SetupTab>(tab));
            QVERIFY(tabs != nullptr);
            QCOMPARE(tabs->geometry(), QRect(128, 18, 656, 430));
            QCOMPARE(tabs->isVisible(), tab == 0);
            QStringList shown;
            for (int i = 0; i < tabs->count(); ++i)
                shown << tabs->tabBar()->tabText(i);
            QStringList expected;
            for (const char* caption : captions[tab])
                expected << QString::fromLatin1(caption);
            QCOMPARE(shown, expected);
            QCOMPARE(tabs->currentIndex(), 0);
        }
        CDialogTabCtrl* configuration = rig.window->tabControl(SetupTab::Configuration);
        QWidget* camera = configuration->page(0);
        QVERIFY(camera->isVisible());
        QCOMPARE(camera->pos(), configuration->pageOrigin());
        QCOMPARE(camera->size(), QSize(648, 402));
        QCOMPARE(camera->findChild<QGroupBox*>()->title(), QStringLiteral("CAMERA SETUP"));
        QCOMPARE(camera->findChild<QGroupBox*>()->geometry(), QRect(10, 10, 628, 382));
        // The camera page's UPDATE button is found by object name and starts disabled.
        auto* update = camera->findChild<QPushButton*>(QStringLiteral("Update3098"));
        QVERIFY(update != nullptr);
        QCOMPARE(update->text(), QStringLiteral("UPDATE"));
        QCOMPARE(update->geometry(), QRect(538, 348, 80, 30));
        QVERIFY(!update->isEnabled());
        rig.grab(QStringLiteral("setup-connected"));

        // Tabs and the tree switch the pages shown.
        configuration->tabBar()->setCurrentIndex(4);
        QVERIFY(!camera->isVisible());
        QVERIFY(configuration->page(4)->isVisible());
        rig.tree()->setCurrentItem(rig.tree()->topLevelItem(1));
        QVERIFY(!configuration->isVisible());
        QVERIFY(rig.window->tabControl(SetupTab::Record)->isVisible());
        rig.grab(QStringLiteral("setup-connected-record"));

        // Kept so that the same pointers after the next CONNECT prove the pages were built once
        // and only refilled.
        const std::vector<SetupPageWidget*> pages = rig.window->pages();
        QCOMPARE(pages.size(), kSetupPageCount);
        rig.press(rig.disconnectButton());
        QVERIFY(rig.idle());
        QVERIFY(rig.messagePanel()->isVisible());
        QVERIFY(!rig.tree()->isVisible());
        QVERIFY(rig.window->control().worker() == nullptr);

        rig.press(rig.connectButton());
        QTRY_VERIFY_WITH_TIMEOUT(rig.pagesShown(), kPatienceMs);
        QCOMPARE(rig.window->pages(), pages);  // created once, refilled
        // The reconnect shows Configuration at its first tab again, although Record was the last
        // one chosen.
        QVERIFY(configuration->isVisible());
        QCOMPARE(configuration->currentIndex(), 0);
        // Nothing was written to the recorder across both sessions.
        QCOMPARE(rig.sim->stats().menuWritesStored, 0u);
    }

    void aBrokenMenuIsReportedAndNothingIsWritten_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("box");
        // The box text is `kIncompleteMenu` followed by the number of the faulty section.
        QTest::newRow("short section") << 0 << q(texts::kIncompleteMenu) + QStringLiteral(" 4");
        QTest::newRow("oversized section") << 1 << q(texts::kIncompleteMenu) + QStringLiteral(" 13");
        QTest::newRow("link dropped mid-read") << 2 << QStringLiteral("Connetion Error");
    }

    void aBrokenMenuIsReportedAndNothingIsWritten()
    {
        QFETCH(int, fault);
        QFETCH(QString, box);
        // Fault 0 shortens section 4 to 100 bytes, fault 1 makes section 13 441 bytes, and fault 2
        // sets the simulator's `dropInMenuAfter` to 3.
        SetupWindowRig rig([fault](dvrsim::SimulatorOptions& o) {
            if (fault == 0)
                o.menuSectionBytes[4] = 100;
            else if (fault == 1)
                o.menuSectionBytes[13] = 441;
            else
                o.dropInMenuAfter = 3;
        });
        rig.fillConnection();
        rig.press(rig.connectButton());
        QTRY_COMPARE_WITH_TIMEOUT(SetupWindowRig::boxes().size(), 1, kPatienceMs);
        QCOMPARE(SetupWindowRig::boxes().front()->text(), box);
        QTRY_VERIFY_WITH_TIMEOUT(rig.idle(), kPatienceMs);
        QVERIFY(!rig.pagesShown());
        QVERIFY(rig.window->control().worker() == nullptr);
        // A broken menu leaves no write stored or refused, so none was even attempted.
        QCOMPARE(rig.sim->stats().menuWritesStored, 0u);
        QCOMPARE(rig.sim->stats().menuWritesRefused, 0u);
        if (fault == 0)
            rig.grab(QStringLiteral("setup-incomplete-box"), SetupWindowRig::boxes().front());

        // CONNECT works again.
        SetupWindowRig::closeBoxes();
        rig.press(rig.connectButton());
        QVERIFY(rig.window->control().worker() != nullptr);
    }

    void aLinkLostWhileConnectedKeepsThePagesForReading()
    {
        SetupWindowRig rig;
        rig.fillConnection();
        rig.press(rig.connectButton());
        QTRY_VERIFY_WITH_TIMEOUT(rig.pagesShown(), kPatienceMs);
        // Stopping the simulator drops the link under a live session; the window goes idle but
        // keeps the pages on view, with every UPDATE disabled.
        rig.sim->stop();
        QTRY_COMPARE_WITH_TIMEOUT(SetupWindowRig::boxes().size(), 1, kPatienceMs);
        QCOMPARE(SetupWindowRig::boxes().front()->text(), q(texts::kConnectionLost));
        QVERIFY(rig.idle());
        QVERIFY(rig.pagesShown());
        for (SetupPageWidget* page : rig.window->pages())
            QVERIFY(!page->updateButton()->isEnabled());
        rig.grab(QStringLiteral("setup-link-lost"));
    }
};

// `QTEST_MAIN` supplies `main`, and the `.moc` include is needed because the `Q_OBJECT` class is
// declared in this .cpp file.
QTEST_MAIN(RemoteSetupWindowTest)
#include "RemoteSetupWindowTest.moc"
