// The event popup page in the connected setup window against the recorder
// simulator (offscreen): the boxes of a camera, and a change written and read
// back after a reconnect (the dwell limits: StepLimitsTest).
#include "ChannelBytes.h"
#include "ConnectedPage.h"

#include "remotesetup/pages/CRemoteConfigEventPopDlg.h"
#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::channelByte;
using vordel::remotesetup::test::RecorderSections;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

namespace ch = layout::channel;

struct PopupPage : test::ConnectedPage<CRemoteConfigEventPopDlg, SetupPageId::EventPopup> {
    using ConnectedPage::ConnectedPage;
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
};

} // namespace

class EventPopupPageTest : public QObject {
    Q_OBJECT
private slots:
    // The recorder starts with popup off and both events set: camera 1 is shown
    // without events; switching popup on and the events off keeps one of them.
    void theBoxesKeepOneEventWhilePopupIsOn()
    {
        PopupPage popup;
        QVERIFY(popup.connect());
        QCOMPARE(popup.control<QLabel>("Label3164")->text(), QStringLiteral("▶  DWELL TIME"));
        QCOMPARE(popup.cameras()->count(), 16);
        QCOMPARE(popup.boxes(), QStringLiteral("OFF [ ], ALARM OFF [ ] disabled, MOTION OFF [ ] disabled"));
        QCOMPARE(popup.dwell()->value(), 5);
        popup.rig.grab(QStringLiteral("event-popup-page"));

        popup.popup()->click();
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM ON [x], MOTION ON [x]"));
        popup.alarm()->click();
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM OFF [ ], MOTION ON [x]"));
        popup.motion()->click();  // the only event left: alarm comes back on
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM ON [x], MOTION OFF [ ]"));
        popup.rig.grab(QStringLiteral("event-popup-page-on"));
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
        PopupPage popup([&](dvrsim::SimulatorOptions& o) { o.channels = static_cast<std::uint32_t>(cameras); });
        QVERIFY(popup.connect());
        QCOMPARE(popup.cameras()->count(), cameras);

        SetupWindowRig::choose(popup.cameras(), camera);
        popup.popup()->click();
        popup.alarm()->click();
        popup.dwell()->stepBy(9);  // the arrows
        QTest::keyClick(popup.dwell(), Qt::Key_Up);
        QVERIFY(popup.update());

        const auto n = static_cast<std::size_t>(camera);
        RecorderSections expected = popup.before;
        auto& channels = expected[SECTION_CHANNEL_SETUP];
        // Camera 1 was shown with popup off: its events went with it.
        channels[channelByte(0, ch::kPopupAlarm)] = 0;
        channels[channelByte(0, ch::kPopupMotion)] = 0;
        channels[channelByte(n, ch::kPopup)] = 1;
        channels[channelByte(n, ch::kPopupAlarm)] = 0;
        channels[channelByte(n, ch::kPopupMotion)] = 1;
        channels[channelByte(n, ch::kPopupDwell)] = static_cast<std::uint8_t>(channels[channelByte(n, ch::kPopupDwell)] + 10);
        QVERIFY(popup.rig.holds(expected));
        QVERIFY(popup.rig.connected());

        QVERIFY(popup.reconnect());
        SetupWindowRig::choose(popup.cameras(), camera);
        QCOMPARE(popup.boxes(), QStringLiteral("ON [x], ALARM OFF [ ], MOTION ON [x]"));
        QCOMPARE(popup.dwell()->value(), static_cast<int>(channels[channelByte(n, ch::kPopupDwell)]));
    }
};

QTEST_MAIN(EventPopupPageTest)
#include "EventPopupPageTest.moc"
