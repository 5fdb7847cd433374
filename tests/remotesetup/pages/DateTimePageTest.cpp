// The date/time page in the connected setup window against the recorder
// simulator (offscreen): the PC's clock and the recorder's clock shown and
// ticking, the zone list, the daylight-saving box, the picker's range, the
// line about the local time database, UPDATE stored byte for byte and shown
// again after a reconnect, and the clock stopped when the session ends.
#include "ConnectedPage.h"

#include "remotesetup/pages/CFPSMiniCalendarCtrl.h"
#include "remotesetup/pages/CRemoteConfigTimeDateDlg.h"
#include "remotesetup/pages/DateTimePageLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <chrono>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::kPatienceMs;

namespace {

using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteConfigTimeDateDlg, SetupPageId::DateTime>;

constexpr std::uint32_t kDateTimeSection = 17;
constexpr int kEastern = 15;
constexpr int kArizona = 9;
constexpr int kTijuana = 5;
constexpr int kSydney = 76;

// A recorder in Eastern time with daylight saving, its clock standing at
// 2024-07-01 12:00:00 base time.
void easternRecorder(dvrsim::SimulatorOptions& o)
{
    o.zoneIndex = kEastern;
    o.clockSource = [] { return std::chrono::sys_days(std::chrono::year(2024) / 7 / 1) + std::chrono::hours(12); };
}

void chooseZone(CRemoteConfigTimeDateDlg& page, int index)
{
    page.zoneList()->setCurrentIndex(index);
    emit page.zoneList()->activated(index);
}

} // namespace

class DateTimePageTest : public QObject {
    Q_OBJECT
private slots:
    void thePageShowsBothClocksAndWritesTheZone()
    {
        ConnectedPage p(easternRecorder);
        QVERIFY(p.connect());
        auto* page = p.page;
        QCOMPARE(page->groupBox()->title(), QStringLiteral("DATE/TIME SETUP"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label3061"))->text(), QStringLiteral("▶  CURRENT DATE/TIME"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label3063"))->text(), QStringLiteral("▶  DVR TIME"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label3062"))->text(), QStringLiteral("▶  TIME ZONE"));
        QCOMPARE(page->daylightBox()->text(), QStringLiteral("DST"));
        QCOMPARE(page->picker()->displayFormat(), QStringLiteral("[yyyy/MM/dd] [HH:mm:ss]"));
        QCOMPARE(page->zoneList()->count(), 85);
        QCOMPARE(page->zoneList()->currentIndex(), kEastern);
        QCOMPARE(page->zoneList()->currentText(), QStringLiteral("(GMT-05:00) Eastern Time (US & Canada)"));
        QVERIFY(page->daylightBox()->isChecked());
        QVERIFY(page->daylightBox()->isEnabled());
        QCOMPARE(page->yearSpin()->minimum(), 2000);
        QCOMPARE(page->yearSpin()->maximum(), 2099);
        QCOMPARE(page->yearSpin()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(page->pcClock()->focusPolicy(), Qt::NoFocus);
        QVERIFY(page->pcClock()->isReadOnly());

        // The recorder answers: 12:00 base time is 08:00 Eastern daylight time, and it ticks.
        QTRY_VERIFY_WITH_TIMEOUT(page->picker()->dateTime().date() == QDate(2024, 7, 1), kPatienceMs);
        QCOMPARE(page->picker()->dateTime().time().hour(), 8);
        QVERIFY(page->pcClock()->text().startsWith(QLatin1Char('[')));
        const QDateTime first = page->picker()->dateTime();
        QTRY_VERIFY_WITH_TIMEOUT(page->picker()->dateTime() > first, kPatienceMs);
        QCOMPARE(page->yearSpin()->value(), 2024);
        QCOMPARE(page->monthList()->currentText(), QStringLiteral("Jul"));
        QCOMPARE(page->calendar()->month(), 7);
        QCOMPARE(page->calendar()->selectedDay(), 1);
        QVERIFY(!page->updateButton()->isEnabled());  // ticking is no change
        QCOMPARE(page->tzDatabaseNote()->text(), QString());
        p.rig.grab(QStringLiteral("datetime-eastern"), page);

        // A zone without a rule: the box goes off; one whose rule is out of date says so.
        chooseZone(*page, kArizona);
        QVERIFY(!page->daylightBox()->isEnabled());
        QVERIFY(page->updateButton()->isEnabled());
        chooseZone(*page, kTijuana);
        QVERIFY(page->tzDatabaseNote()->text().startsWith(QStringLiteral("This recorder's rule for America/Tijuana differs")));
        QVERIFY(page->tzDatabaseNote()->fontMetrics().horizontalAdvance(page->tzDatabaseNote()->text())
                < page->tzDatabaseNote()->width());
        p.rig.grab(QStringLiteral("datetime-tz-note"), page);

        // The picker keeps its years: 2105 goes back to 2099.
        page->picker()->setDateTime(QDateTime(QDate(2105, 3, 4), QTime(5, 6, 7), Qt::UTC));
        QCOMPARE(page->picker()->dateTime().date(), QDate(2099, 3, 4));
        QCOMPARE(page->yearSpin()->value(), 2099);

        // A day clicked on the calendar moves the picker's day, not its time.
        QTest::mouseClick(page->calendar(), Qt::LeftButton, {}, page->calendar()->dayRect(20).center());
        QCOMPARE(page->picker()->dateTime().date(), QDate(2099, 3, 20));

        // Sydney with daylight saving; UPDATE writes the zone and sets the recorder's clock.
        chooseZone(*page, kSydney);
        QVERIFY(page->daylightBox()->isEnabled());
        QVERIFY(page->daylightBox()->isChecked());
        page->picker()->setDateTime(QDateTime(QDate(2024, 12, 25), QTime(9, 0, 0), Qt::UTC));
        const std::vector<std::uint8_t> before = p.rig.stored(kDateTimeSection);
        QVERIFY(p.update());
        std::vector<std::uint8_t> expected = before;
        expected[1] = 600 & 0xFF;
        expected[2] = 600 >> 8;
        expected[3] = expected[4] = 0;
        expected[5] = kSydney;
        expected[6] = 1;
        QVERIFY(p.rig.stored(kDateTimeSection) == expected);
        QTRY_VERIFY_WITH_TIMEOUT(p.rig.sim->recorder()->clock().now().day == 24, kPatienceMs);
        QCOMPARE(p.rig.sim->recorder()->clock().now().hour, 22);  // 09:00 Sydney summer time

        QVERIFY(p.reconnect());
        QCOMPARE(page->zoneList()->currentIndex(), kSydney);
        QVERIFY(page->daylightBox()->isChecked());
        QVERIFY(page->dateTime().model().clockRunning());

        // The session ends: the clock stops with it.
        QTest::mouseClick(p.rig.disconnectButton(), Qt::LeftButton);
        QVERIFY(!page->dateTime().model().clockRunning());
        QVERIFY(!page->updateButton()->isEnabled());
        p.rig.grab(QStringLiteral("datetime-disconnected"));
    }
};

QTEST_MAIN(DateTimePageTest)
#include "DateTimePageTest.moc"
