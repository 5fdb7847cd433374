// The record schedule page in the connected setup window against the
// recorder simulator (offscreen): captions and legend by recorder type, the
// brush boxes, a block painted on button release, groups, UPDATE stored
// byte for byte and shown again after a reconnect.
#include "ConnectedPage.h"

#include "remotesetup/pages/CRemoteRecordScheduleDlg.h"
#include "remotesetup/pages/ScheduleBrush.h"
#include "remotesetup/pages/ScheduleGridCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>

using namespace vordel::remotesetup;

namespace {

using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteRecordScheduleDlg, SetupPageId::RecordSchedule>;

// 12-byte units from the start of section 4. The expected bytes zeroed by the update start at
// kEntry * 12 + 1 = 2353.
constexpr std::size_t kEntry = 196;

QPoint centreOf(const ScheduleGridCtrl& grid, int row, int column)
{
    // Grid cells use row r for day r-1 and column c for hour c-1. Row 0 and column 0 are the
    // headers.
    return grid.cellRect({row, column}).center();
}

// Drags the mouse over the grid from one cell to another without letting go.
void pressAndDrag(ScheduleGridCtrl& grid, ScheduleGridCell from, ScheduleGridCell to)
{
    // Presses at one cell, then sends a move event with LeftButton in its button state, so the
    // grid sees a drag with the button still held. No release is sent.
    QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(grid, from.row, from.column));
    QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(grid, to.row, to.column)),
                     QPointF(grid.mapToGlobal(centreOf(grid, to.row, to.column))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
}

void release(ScheduleGridCtrl& grid, ScheduleGridCell at)
{
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, centreOf(grid, at.row, at.column));
}

} // namespace

class RecordSchedulePageTest : public QObject {
    Q_OBJECT
private slots:
    void thePageShowsTheRecordersScheduleAndWritesItBack()
    {
        // Recorder type 2 decides the captions, the legend and how the brush boxes combine.
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.recorderType = 2; });
        QVERIFY(p.connect());
        auto* page = p.page;
        QCOMPARE(page->groupBox()->title(), QStringLiteral("SCHEDULE SETUP"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label3241"))->text(), QStringLiteral("▶  CHANNEL"));
        QCOMPARE(page->box(ScheduleBox::Alarm)->text(), QStringLiteral("■ ALARM"));
        QCOMPARE(page->box(ScheduleBox::None)->text(), QStringLiteral("■ NONE"));
        QStringList groups;
        for (int i = 0; i < page->groupList()->count(); ++i)
            groups << page->groupList()->itemText(i);
        QCOMPARE(groups, QStringList({QStringLiteral("CAMERA [1-4]"), QStringLiteral("CAMERA [5-8]"),
                                      QStringLiteral("CAMERA [9-12]"), QStringLiteral("CAMERA [13-16]")}));
        ScheduleGridCtrl& grid = *page->grid();
        QCOMPARE(grid.size(), QSize(612, 208));
        QVERIFY(page->rect().contains(grid.geometry()));
        // headerText takes (row, column). Row 3 of column 0 is TUE, and column 24 of row 0 is hour
        // 23.
        QCOMPARE(ScheduleGridCtrl::headerText(0, 0), QStringLiteral("ALL"));
        QCOMPARE(ScheduleGridCtrl::headerText(3, 0), QStringLiteral("TUE"));
        QCOMPARE(ScheduleGridCtrl::headerText(0, 24), QStringLiteral("23"));
        // cellColour takes (day, hour), not grid coordinates.
        QCOMPARE(grid.cellColour(0, 0), QColor(128, 0, 128));  // the recorder's ALM + CON
        QVERIFY(page->box(ScheduleBox::Continuous)->isChecked());
        QVERIFY(!page->updateButton()->isEnabled());

        // MOTION with CONTINUOUS: MOT + CON, painted on release over Monday and Tuesday 08..17.
        QTest::mouseClick(page->box(ScheduleBox::Motion), Qt::LeftButton);
        QVERIFY(page->box(ScheduleBox::Motion)->isChecked());
        QVERIFY(page->box(ScheduleBox::Continuous)->isChecked());
        QVERIFY(!page->updateButton()->isEnabled());  // a brush is no change
        // The drag runs from grid cell {2, 9} to {3, 18}, which is day 1 at hour 8 through day 2
        // at hour 17. That span is the block {1, 2, 8, 17}.
        pressAndDrag(grid, {2, 9}, {3, 18});
        QCOMPARE(grid.selectedBlock(), std::optional<ScheduleBlock>(ScheduleBlock{1, 2, 8, 17}));
        QCOMPARE(grid.cellColour(1, 8), QColor(128, 0, 128));  // nothing painted before the release
        p.rig.grab(QStringLiteral("schedule-block-selected"), page);
        release(grid, {3, 18});
        QVERIFY(!grid.selectedBlock().has_value());
        // The painted cells take the MOT + CON colour, while hour 18, just outside the block,
        // keeps the stored colour.
        QCOMPARE(grid.cellColour(1, 8), QColor(254, 186, 2));
        QCOMPARE(grid.cellColour(2, 17), QColor(254, 186, 2));
        QCOMPARE(grid.cellColour(2, 18), QColor(128, 0, 128));
        QVERIFY(page->updateButton()->isEnabled());

        // Another group: its own grid; back again: the painting is there.
        page->groupList()->setCurrentIndex(3);
        emit page->groupList()->activated(3);
        QTest::mouseClick(page->box(ScheduleBox::None), Qt::LeftButton);
        QTest::mousePress(&grid, Qt::LeftButton, {}, centreOf(grid, 1, 0));  // the whole of Sunday
        release(grid, {1, 0});
        QCOMPARE(grid.cellColour(0, 23), QColor(2, 155, 254));
        page->groupList()->setCurrentIndex(0);
        emit page->groupList()->activated(0);
        // Group 0 still holds its Monday painting and not the Sunday one, so each group keeps its
        // own cells.
        QCOMPARE(grid.cellColour(1, 8), QColor(254, 186, 2));
        QCOMPARE(grid.cellColour(0, 23), QColor(128, 0, 128));
        p.rig.grab(QStringLiteral("schedule-painted"), page);
        p.rig.grab(QStringLiteral("schedule-window"));

        const std::vector<std::uint8_t> before = p.rig.stored(4);
        QVERIFY(p.update());
        std::vector<std::uint8_t> expected = before;
        // Group 0's cells start at byte 1, and each day takes 24 bytes. For example, day 1 at hour
        // 8 is byte 1 + 24 + 8 = 33, written as 5.
        for (std::size_t day = 1; day <= 2; ++day)
            for (std::size_t hour = 8; hour <= 17; ++hour)
                expected[1 + 24 * day + hour] = 5;
        // Group 3's painted day shows up as 24 zero bytes from offset 2353.
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(kEntry * 12 + 1), 24, 0);
        QVERIFY(p.rig.stored(4) == expected);

        // After a reconnect the page shows group 0 again and reads both paintings back. With
        // nothing edited, UPDATE is disabled.
        QVERIFY(p.reconnect());
        QCOMPARE(page->grid()->cellColour(2, 17), QColor(254, 186, 2));
        QCOMPARE(page->groupList()->currentIndex(), 0);
        page->groupList()->setCurrentIndex(3);
        emit page->groupList()->activated(3);
        QCOMPARE(grid.cellColour(0, 23), QColor(2, 155, 254));
        QVERIFY(!page->updateButton()->isEnabled());
    }

    void theLegendFollowsTheRecorderType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QColor>("none");
        // Each row gives the recorder type, the legend ids that must be visible among 4104..4110,
        // and the background of the NONE label.
        QTest::newRow("type 1") << 1 << QList<int>{4104, 4105, 4106, 4107, 4110} << QColor(255, 255, 255);
        QTest::newRow("type 3") << 3 << QList<int>{4104, 4105, 4106, 4108, 4110} << QColor(2, 155, 254);
        QTest::newRow("type 5") << 5 << QList<int>{4104, 4105, 4106, 4107, 4110} << QColor(255, 255, 255);
    }

    void theLegendFollowsTheRecorderType()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, shown);
        QFETCH(QColor, none);
        ConnectedPage p([type](dvrsim::SimulatorOptions& o) { o.recorderType = static_cast<std::uint8_t>(type); });
        QVERIFY(p.connect());
        auto* page = p.page;
        QList<int> visible;
        // Scans every id from 4104 to 4110, so a label that is shown but not expected also fails
        // the comparison.
        for (int id = 4104; id <= 4110; ++id)
            if (page->legendLabel(id)->isVisible())
                visible << id;
        QCOMPARE(visible, shown);
        QLabel* noneLabel = page->legendLabel(4110);
        QCOMPARE(noneLabel->text(), QStringLiteral("NONE"));
        QCOMPARE(noneLabel->palette().color(QPalette::Window), none);
        // Every label is readable on its colour and lies inside the page beside the others.
        for (int id : shown) {
            QLabel* label = page->legendLabel(id);
            QVERIFY(page->rect().contains(label->geometry()));
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) < label->width());
            for (int other : shown)
                QVERIFY(other == id || !label->geometry().intersects(page->legendLabel(other)->geometry()));
        }
        // On a type-5 recorder ALARM then MOTION is ALM + MOT.
        QTest::mouseClick(page->box(ScheduleBox::Alarm), Qt::LeftButton);
        QTest::mouseClick(page->box(ScheduleBox::Motion), Qt::LeftButton);
        // On types 1 and 5, ALARM stays checked when MOTION is added. On type 3, clicking MOTION
        // clears it.
        const bool alarmWithMotion = type == 1 || type == 5;
        QCOMPARE(page->box(ScheduleBox::Alarm)->isChecked(), alarmWithMotion);
        QVERIFY(page->box(ScheduleBox::Motion)->isChecked());
        p.rig.grab(QStringLiteral("schedule-type-%1").arg(type), page);
    }
};

QTEST_MAIN(RecordSchedulePageTest)
#include "RecordSchedulePageTest.moc"
