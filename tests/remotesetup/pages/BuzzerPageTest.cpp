// The buzzer page in the connected setup window against the recorder
// simulator (offscreen): its four switches written and read back after a
// reconnect, and a recorder that refuses the write.
#include "ConnectedPage.h"

#include "remotesetup/pages/CRemoteConfigBuzzerDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::kPatienceMs;
using vordel::remotesetup::test::RecorderSections;

namespace {

constexpr std::size_t kBuzzerOffset = 22;  // key, video loss, alarm, motion in the system section

struct BuzzerPage : test::ConnectedPage<CRemoteConfigBuzzerDlg, SetupPageId::Buzzer> {
    using ConnectedPage::ConnectedPage;
    QCheckBox* box(int row) const { return control<QCheckBox>(QStringLiteral("Buzzer%1").arg(3105 + row)); }
    QLabel* label(int row) const { return control<QLabel>(QStringLiteral("Label%1").arg(3101 + row)); }
    // The four boxes as "ON [x]" or "OFF [ ]".
    QStringList shown() const
    {
        QStringList boxes;
        for (int row = 0; row < 4; ++row)
            boxes << box(row)->text() + (box(row)->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        return boxes;
    }
};

const QStringList kAllOn{QStringLiteral("ON [x]"), QStringLiteral("ON [x]"), QStringLiteral("ON [x]"),
                         QStringLiteral("ON [x]")};

} // namespace

class BuzzerPageTest : public QObject {
    Q_OBJECT
private slots:
    void aChangeIsStoredAndShownAfterAReconnect()
    {
        BuzzerPage buzzer;
        QVERIFY(buzzer.connect());
        QCOMPARE(buzzer.label(0)->text(), QStringLiteral("▶  KEY"));
        QCOMPARE(buzzer.label(3)->text(), QStringLiteral("▶  MOTION DETECTION"));
        QCOMPARE(buzzer.shown(), kAllOn);
        buzzer.rig.grab(QStringLiteral("buzzer-page"));

        buzzer.box(0)->click();
        buzzer.box(3)->click();
        const QStringList changed{QStringLiteral("OFF [ ]"), QStringLiteral("ON [x]"), QStringLiteral("ON [x]"),
                                  QStringLiteral("OFF [ ]")};
        QCOMPARE(buzzer.shown(), changed);
        QVERIFY(buzzer.update());
        buzzer.rig.grab(QStringLiteral("buzzer-page-complete"));

        RecorderSections expected = buzzer.before;
        expected[SECTION_SYSTEM][kBuzzerOffset] = 0;
        expected[SECTION_SYSTEM][kBuzzerOffset + 3] = 0;
        QVERIFY(buzzer.rig.holds(expected));

        QVERIFY(buzzer.reconnect());
        QCOMPARE(buzzer.shown(), changed);
    }

    // The recorder refuses every apply: the operator is told so, and nothing
    // else changes, on the recorder or in the window.
    void aRefusedWriteIsShownAndChangesNothing()
    {
        BuzzerPage buzzer([](dvrsim::SimulatorOptions& o) { o.rejectApplies = true; });
        QVERIFY(buzzer.connect());
        buzzer.box(2)->click();
        QVERIFY(buzzer.update(QStringLiteral("UPDATE REFUSED BY THE DVR")));

        QCOMPARE(buzzer.rig.sim->stats().appliesRejected, 1u);
        QCOMPARE(buzzer.rig.sim->stats().appliesAccepted, 0u);
        QVERIFY(buzzer.rig.holds(buzzer.before));
        // The session ended with the refusal; the pages stay for reading, UPDATE off.
        QTRY_VERIFY_WITH_TIMEOUT(buzzer.rig.window->control().worker() == nullptr, kPatienceMs);
        buzzer.rig.grab(QStringLiteral("buzzer-page-refused"));
        QVERIFY(buzzer.page->isVisible());
        QVERIFY(!buzzer.page->updateButton()->isEnabled());
        QCOMPARE(buzzer.page->resultLine()->text(), QStringLiteral("UPDATE REFUSED BY THE DVR"));
        QCOMPARE(buzzer.box(2)->text(), QStringLiteral("OFF"));
        for (const SetupPageWidget* other : buzzer.rig.window->pages()) {
            if (other != buzzer.page)
                QVERIFY2(other->resultLine()->text().isEmpty(), other->info().className);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QMessageBox*>(top) && top->isVisible()));
    }
};

QTEST_MAIN(BuzzerPageTest)
#include "BuzzerPageTest.moc"
