// The interval page's window (offscreen): which rows each recorder type
// gets, numbers that change only through their arrows, the event update
// time's steps, and a round trip against the recorder simulator through the
// setup window.
#include "ConnectedPage.h"
#include "StandalonePage.h"

#include "remotesetup/pages/CRemoteConfigIntervalDlg.h"

#include "common/ByteWriter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::Changes;
using vordel::remotesetup::test::WorkerSession;

namespace {

using StandalonePage = vordel::remotesetup::test::StandalonePage<CRemoteConfigIntervalDlg, SetupPageId::Interval>;
using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteConfigIntervalDlg, SetupPageId::Interval>;

// A recorder of `type` holding a 3 s sequence interval, a 60 s event update time and a 60 s menu time-out.
std::function<void(WorkerSession&)> recorderOfType(std::uint32_t type)
{
    // This sets byte 18 to a 3 s sequence, byte 21 to units 6 (60 s), and the u16 at offset 30 to
    // a 60 s time-out, over the session's scripted system section.
    return [type](WorkerSession& session) {
        session.sessionFacts.recorderType = type;
        session.script->sections[SECTION_SYSTEM][18] = 3;
        session.script->sections[SECTION_SYSTEM][21] = 6;
        vordel::putU16(session.script->sections[SECTION_SYSTEM].data() + 30, 60);
    };
}

} // namespace

class IntervalPageTest : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheRecorderType_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<bool>("eventRows");
        // Only types 1 and 5 get the event update rows. Types 2 to 4 and the unknown 0 and 9 get
        // the time-out rows.
        QTest::newRow("type 1") << 1u << true;
        QTest::newRow("type 2") << 2u << false;
        QTest::newRow("type 3") << 3u << false;
        QTest::newRow("type 4") << 4u << false;
        QTest::newRow("type 5") << 5u << true;
        QTest::newRow("type 0 keeps the defaults") << 0u << false;
        QTest::newRow("type 9 keeps the defaults") << 9u << false;
    }

    void rowsFollowTheRecorderType()
    {
        QFETCH(uint, type);
        QFETCH(bool, eventRows);
        StandalonePage p(recorderOfType(type));
        // Label3145, Label3146 and Edit3152 show only with the event rows. The List3153 group
        // shows only without them, and the last group shows for every type.
        for (const char* name : {"Label3145", "Label3146", "Edit3152"})
            QVERIFY2(p.child<QWidget>(name)->isVisible() == eventRows, name);
        for (const char* name : {"Label3147", "Label3148", "List3153"})
            QVERIFY2(p.child<QWidget>(name)->isVisible() == !eventRows, name);
        for (const char* name : {"Label3141", "Edit3149", "Edit3150", "Edit3151"})
            QVERIFY2(p.child<QWidget>(name)->isVisible(), name);
        QCOMPARE(p.child<QLabel>("Label3142")->text(), QStringLiteral("▶  SEQUENCE"));
        QCOMPARE(p.page.groupBox()->title(), QStringLiteral("INTERVAL SETUP"));
    }

    void numbersChangeOnlyThroughTheirArrows()
    {
        StandalonePage p(recorderOfType(1));
        // The window must be active for the focus checks below to mean anything.
        p.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        auto* sequence = p.child<QSpinBox>("Edit3149");
        QCOMPARE(sequence->value(), 3);
        QCOMPARE(sequence->minimum(), 1);
        QCOMPARE(sequence->maximum(), 99);
        // Clicking into the number's text does not give it focus, and the typed 7 leaves the value
        // at 3.
        QTest::mouseClick(sequence, Qt::LeftButton, {}, QPoint(10, sequence->height() / 2));
        QVERIFY(!sequence->hasFocus());
        QTest::keyClicks(sequence, QStringLiteral("7"));
        QCOMPARE(sequence->value(), 3);
        // Even setFocus is passed on: focus lands on the group box instead.
        sequence->setFocus();
        QVERIFY(!sequence->hasFocus());
        QVERIFY(p.page.groupBox()->hasFocus());
        // Nothing has changed yet, so UPDATE is off.
        QVERIFY(!p.page.updateButton()->isEnabled());

        sequence->stepBy(1);  // its up arrow
        // The arrow step reaches the logic and enables UPDATE.
        QCOMPARE(p.logic<IntervalPageLogic>().interval(SwitchingInterval::Sequence), 4);
        QVERIFY(p.page.updateButton()->isEnabled());
    }

    void theEventUpdateTimeStepsByTensOfSeconds()
    {
        StandalonePage p(recorderOfType(1));
        auto* update = p.child<QSpinBox>("Edit3152");
        // Units 6 show as 60 s, and the spin box spans 10..990 s.
        QCOMPARE(update->value(), 60);
        QCOMPARE(update->minimum(), 10);
        QCOMPARE(update->maximum(), 990);
        update->stepBy(1);
        QCOMPARE(update->value(), 70);
        update->stepBy(-1);
        update->stepBy(-1);
        QCOMPARE(update->value(), 50);
        update->stepBy(10);  // an accelerated step
        // 50 s plus the 50 s big step gives 100 s, stored as units 10.
        QCOMPARE(update->value(), 100);
        QCOMPARE(p.logic<IntervalPageLogic>().working().eventUpdateUnits(), 10);
    }

    void aChangeGoesToTheRecorderAndComesBack()
    {
        // A type-2 recorder gets the time-out list instead of the event update time.
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.recorderType = 2; });
        QVERIFY(p.connect());
        p.rig.grab(QStringLiteral("page-interval"));

        p.control<QSpinBox>("Edit3149")->stepBy(2);
        p.control<QSpinBox>("Edit3150")->stepBy(-1);
        // Index 4 is 300 s, matching the 60 -> 300 s change expected below.
        p.control<QComboBox>("List3153")->setCurrentIndex(4);
        QVERIFY(p.update());
        p.rig.grab(QStringLiteral("page-interval-complete"));
        // Sequence, PIP and the time-out (60 -> 300 s).
        QCOMPARE(p.changes(), (Changes{{15, {18, 19, 30, 31}}}));

        QVERIFY(p.reconnect());
        // After the reconnect the values are read back from the simulator, so they must equal the
        // old bytes plus the steps taken.
        QCOMPARE(p.control<QSpinBox>("Edit3149")->value(), p.before.at(15)[18] + 2);
        QCOMPARE(p.control<QSpinBox>("Edit3150")->value(), p.before.at(15)[19] - 1);
        QCOMPARE(p.control<QComboBox>("List3153")->currentText(), QStringLiteral("5 MIN"));
        // The page comes back unmodified after the reconnect.
        QVERIFY(!p.page->updateButton()->isEnabled());
    }

    void aTypeOneRecorderShowsTheEventUpdateTime()
    {
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.recorderType = 1; });
        QVERIFY(p.connect());
        // A type-1 recorder shows Edit3152 in the connected window as well.
        QVERIFY(p.control<QSpinBox>("Edit3152")->isVisible());
        p.rig.grab(QStringLiteral("page-interval-type1"));
    }
};

QTEST_MAIN(IntervalPageTest)
#include "IntervalPageTest.moc"
