// The event popup page in the connected setup window against the recorder
// simulator (offscreen): the boxes of a camera, and a change written and read
// back after a reconnect (the dwell limits: StepLimitsTest).
#include "PageWindowRig.h"

#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/pages/CRemoteConfigEventPopDlg.h"
#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::PageWindowRig;
using vordel::remotesetup::test::RecorderSections;

namespace {

namespace ch = layout::channel;

std::size_t at(std::size_t camera, std::size_t offset)
{
    return camera * ch::kEntrySize + offset;
}

struct PopupPage {
    explicit PopupPage(PageWindowRig& rig) : page(rig.page<CRemoteConfigEventPopDlg>(SetupPageId::EventPopup))
    {
        rig.show(SetupPageId::EventPopup);
    }
    template <class T>
    T* control(const char* name) const
    {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* cameras() const { return control<QComboBox>("CameraList3165"); }
    QCheckBox* popup() const { return control<QCheckBox>("Popup3166"); }
    QCheckBox* alarm() const { return control<QCheckBox>("AlarmEvent3167"); }
    QCheckBox* motion() const { return control<QCheckBox>("MotionEvent3168"); }
    StepOnlySpinBox* dwell() const { return control<StepOnlySpinBox>("Dwell3170"); }
    // "on/enabled" of popup, alarm and motion, with their captions.
    QString boxes() const
    {
        QStringList parts;
        for (const QCheckBox* box : {popup(), alarm(), motion()})
            parts << box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"))
                    + (box->isEnabled() ? QString() : QStringLiteral(" disabled"));
        return parts.join(QStringLiteral(", "));
    }

    CRemoteConfigEventPopDlg* page;
};

} // namespace

class EventPopupPageTest : public QObject {
    Q_OBJECT
private slots:
    // The recorder starts with popup off and both events set: camera 1 is shown
    // without events; switching popup on and the events off keeps one of them.
    void theBoxesKeepOneEventWhilePopupIsOn()
    {
        PageWindowRig rig;
        QVERIFY(rig.started());
        QVERIFY(rig.connect());
        PopupPage popup(rig);
        QCOMPARE(popup.page->findChild<QLabel*>(QStringLiteral("Label3164"))->text(), QStringLiteral("▶  DWELL TIME"));
        QCOMPARE(popup.cameras()->count(), 16);
        QCOMPARE(popup.boxes(), QStringLiteral("OFF [ ], ALARM OFF [ ] disabled, MOTION OFF [ ] disabled"));
        QCOMPARE(popup.dwell()->value(), 5);
        rig.grab(QStringLiteral("event-popup-page"));

        popup.popup()->click();
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM ON [x], MOTION ON [x]"));
        popup.alarm()->click();
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM OFF [ ], MOTION ON [x]"));
        popup.motion()->click();  // the only event left: alarm comes back on
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM ON [x], MOTION OFF [ ]"));
        rig.grab(QStringLiteral("event-popup-page-on"));
        popup.popup()->click();
        QCOMPARE(popup.boxes(), QStringLiteral("OFF [ ], ALARM OFF [ ] disabled, MOTION OFF [ ] disabled"));
        QVERIFY(popup.page->updateButton()->isEnabled());
    }

    void aChangeIsStoredAndShownAfterAReconnect_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("camera");
        QTest::newRow("16 cameras") << 16 << 3;
        QTest::newRow("6 cameras, the last one") << 6 << 5;
    }

    void aChangeIsStoredAndShownAfterAReconnect()
    {
        QFETCH(int, cameras);
        QFETCH(int, camera);
        PageWindowRig rig([&](dvrsim::SimulatorOptions& o) { o.channels = static_cast<std::uint32_t>(cameras); });
        QVERIFY(rig.started());
        QVERIFY(rig.connect());
        const RecorderSections before = rig.recorderSections();
        PopupPage popup(rig);
        QCOMPARE(popup.cameras()->count(), cameras);

        PageWindowRig::choose(popup.cameras(), camera);
        popup.popup()->click();
        popup.alarm()->click();
        popup.dwell()->stepBy(9);  // the arrows
        QTest::keyClick(popup.dwell(), Qt::Key_Up);
        QVERIFY(rig.update(popup.page));

        const auto n = static_cast<std::size_t>(camera);
        RecorderSections expected = before;
        auto& channels = expected[SECTION_CHANNEL_SETUP];
        // Camera 1 was shown with popup off: its events went with it.
        channels[at(0, ch::kPopupAlarm)] = 0;
        channels[at(0, ch::kPopupMotion)] = 0;
        channels[at(n, ch::kPopup)] = 1;
        channels[at(n, ch::kPopupAlarm)] = 0;
        channels[at(n, ch::kPopupMotion)] = 1;
        channels[at(n, ch::kPopupDwell)] = static_cast<std::uint8_t>(channels[at(n, ch::kPopupDwell)] + 10);
        const QString difference = PageWindowRig::firstDifference(rig.recorderSections(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(rig.connected());

        QVERIFY(rig.reconnect());
        PageWindowRig::choose(popup.cameras(), camera);
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM OFF [ ], MOTION ON [x]"));
        QCOMPARE(popup.dwell()->value(), static_cast<int>(channels[at(n, ch::kPopupDwell)]));
    }
};

QTEST_MAIN(EventPopupPageTest)
#include "EventPopupPageTest.moc"
