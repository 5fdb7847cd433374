// The buzzer page in the connected setup window against the recorder
// simulator (offscreen): its four switches written and read back after a
// reconnect, and a recorder that refuses the write.
#include "../window/SetupWindowRig.h"

#include "remotesetup/pages/CRemoteConfigBuzzerDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::firstDifference;
using vordel::remotesetup::test::kPatienceMs;
using vordel::remotesetup::test::RecorderSections;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

constexpr std::size_t kBuzzerOffset = 22;  // key, video loss, alarm, motion in the system section

struct BuzzerPage {
    explicit BuzzerPage(SetupWindowRig& rig) : page(rig.open<CRemoteConfigBuzzerDlg>(SetupPageId::Buzzer)) {}
    QCheckBox* box(int row) const { return page->findChild<QCheckBox*>(QStringLiteral("Buzzer%1").arg(3105 + row)); }
    QLabel* label(int row) const { return page->findChild<QLabel*>(QStringLiteral("Label%1").arg(3101 + row)); }
    // The four boxes as "ON [x]" or "OFF [ ]".
    QStringList shown() const
    {
        QStringList boxes;
        for (int row = 0; row < 4; ++row)
            boxes << box(row)->text() + (box(row)->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        return boxes;
    }

    CRemoteConfigBuzzerDlg* page;
};

const QStringList kAllOn{QStringLiteral("ON [x]"), QStringLiteral("ON [x]"), QStringLiteral("ON [x]"),
                         QStringLiteral("ON [x]")};

} // namespace

class BuzzerPageTest : public QObject {
    Q_OBJECT
private slots:
    void aChangeIsStoredAndShownAfterAReconnect()
    {
        SetupWindowRig rig;
        QVERIFY(rig.started);
        QVERIFY(rig.connect());
        const RecorderSections before = rig.recorderSections();
        BuzzerPage buzzer(rig);
        QCOMPARE(buzzer.label(0)->text(), QStringLiteral("▶  KEY"));
        QCOMPARE(buzzer.label(3)->text(), QStringLiteral("▶  MOTION DETECTION"));
        QCOMPARE(buzzer.shown(), kAllOn);
        rig.grab(QStringLiteral("buzzer-page"));

        buzzer.box(0)->click();
        buzzer.box(3)->click();
        const QStringList changed{QStringLiteral("OFF [ ]"), QStringLiteral("ON [x]"), QStringLiteral("ON [x]"),
                                  QStringLiteral("OFF [ ]")};
        QCOMPARE(buzzer.shown(), changed);
        QVERIFY(rig.update(buzzer.page));
        QCOMPARE(buzzer.page->resultLine()->text(), QStringLiteral("UPDATE COMPLETE"));
        rig.grab(QStringLiteral("buzzer-page-complete"));

        RecorderSections expected = before;
        expected[SECTION_SYSTEM][kBuzzerOffset] = 0;
        expected[SECTION_SYSTEM][kBuzzerOffset + 3] = 0;
        const QString difference = firstDifference(rig.recorderSections(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        QVERIFY(rig.reconnect());
        QCOMPARE(buzzer.shown(), changed);
    }

    // The recorder refuses every apply: the operator is told so, and nothing
    // else changes, on the recorder or in the window.
    void aRefusedWriteIsShownAndChangesNothing()
    {
        SetupWindowRig rig([](dvrsim::SimulatorOptions& o) { o.rejectApplies = true; });
        QVERIFY(rig.started);
        QVERIFY(rig.connect());
        const RecorderSections before = rig.recorderSections();
        BuzzerPage buzzer(rig);
        buzzer.box(2)->click();
        QVERIFY(rig.update(buzzer.page));
        QCOMPARE(buzzer.page->resultLine()->text(), QStringLiteral("UPDATE REFUSED BY THE DVR"));

        QCOMPARE(rig.sim->stats().appliesRejected, 1u);
        QCOMPARE(rig.sim->stats().appliesAccepted, 0u);
        const QString difference = firstDifference(rig.recorderSections(), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The session ended with the refusal; the pages stay for reading, UPDATE off.
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->control().worker() == nullptr, kPatienceMs);
        rig.grab(QStringLiteral("buzzer-page-refused"));
        QVERIFY(buzzer.page->isVisible());
        QVERIFY(!buzzer.page->updateButton()->isEnabled());
        QCOMPARE(buzzer.page->resultLine()->text(), QStringLiteral("UPDATE REFUSED BY THE DVR"));
        QCOMPARE(buzzer.box(2)->text(), QStringLiteral("OFF"));
        for (const SetupPageWidget* other : rig.window->pages()) {
            if (other != buzzer.page)
                QVERIFY2(other->resultLine()->text().isEmpty(), other->info().className);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QMessageBox*>(top) && top->isVisible()));
    }
};

QTEST_MAIN(BuzzerPageTest)
#include "BuzzerPageTest.moc"
