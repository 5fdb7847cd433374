// The alarm page in the connected setup window against the recorder
// simulator (offscreen): the relay row by recorder type, and a change written
// and read back after a reconnect (the duration limits: StepLimitsTest).
#include "ChannelBytes.h"
#include "ConnectedPage.h"

#include "remotesetup/pages/CRemoteConfigAlarmDlg.h"
#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::channelByte;
using vordel::remotesetup::test::RecorderSections;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

namespace ch = layout::channel;

// Typed lookups of the alarm dialog's controls by object name. The tests depend on these exact
// names, so renaming a control in the dialog means renaming it here too.
struct AlarmPage : test::ConnectedPage<CRemoteConfigAlarmDlg, SetupPageId::Alarm> {
    using ConnectedPage::ConnectedPage;
    QComboBox* cameras() const { return control<QComboBox>("CameraList3125"); }
    QCheckBox* relay() const { return control<QCheckBox>("Relay3126"); }
    QComboBox* inputTypes() const { return control<QComboBox>("InputType3129"); }
    StepOnlySpinBox* duration() const { return control<StepOnlySpinBox>("Duration3127"); }
    // Builds names such as "Label3122" from the number, so each label is found by its id.
    QLabel* label(int id) const { return control<QLabel>(QStringLiteral("Label%1").arg(id)); }
};

} // namespace

class AlarmPageTest : public QObject {
    Q_OBJECT
private slots:
    // Two recorder types, one without the relay row and one with it. inputY is where the
    // input-type row should sit: 110 without the relay and 170 with it, since the relay row takes
    // 60 pixels and the rows below move up when it is hidden.
    void theRelayRowFollowsTheRecorderType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<int>("inputY");
        QTest::newRow("type 1: no relay") << 1 << false << 110;
        QTest::newRow("type 3: relay") << 3 << true << 170;
    }

    void theRelayRowFollowsTheRecorderType()
    {
        QFETCH(int, type);
        QFETCH(bool, relay);
        QFETCH(int, inputY);
        // The simulator reports the row's recorder type, and connect() fills the page from it.
        AlarmPage alarm([&](dvrsim::SimulatorOptions& o) { o.recorderType = static_cast<std::uint8_t>(type); });
        QVERIFY(alarm.connect());
        QCOMPARE(alarm.relay()->isVisible(), relay);
        QCOMPARE(alarm.label(3122)->isVisible(), relay);
        // The relay label and box keep their text, and the box stays checked, even on a type that
        // hides them.
        QCOMPARE(alarm.label(3122)->text(), QStringLiteral("▶  RELAY OUT"));
        QCOMPARE(alarm.relay()->text(), QStringLiteral("ON"));
        QVERIFY(alarm.relay()->isChecked());
        QCOMPARE(alarm.label(3124)->y(), inputY);
        QCOMPARE(alarm.inputTypes()->y(), inputY);
        // On both types the duration row sits 60 pixels below the input-type row.
        QCOMPARE(alarm.label(3123)->y(), inputY + 60);
        QCOMPARE(alarm.duration()->y(), inputY + 60);
        QCOMPARE(alarm.label(3124)->text(), QStringLiteral("▶  ALARM INPUT"));
        // Three input types, with NORMAL CLOSE at index 1. No channel count is set here, so the
        // simulator's default must yield 16 camera entries.
        QCOMPARE(alarm.inputTypes()->count(), 3);
        QCOMPARE(alarm.inputTypes()->itemText(1), QStringLiteral("NORMAL CLOSE"));
        QCOMPARE(alarm.cameras()->count(), 16);
        QCOMPARE(alarm.cameras()->itemText(15), QStringLiteral("CAMERA 16"));
        alarm.rig.grab(QStringLiteral("alarm-page-type-%1").arg(type));
    }

    // Camera 3 selected, its input type and duration changed: relay 1, the two values, nothing else.
    void aChangeIsStoredAndShownAfterAReconnect_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("camera");
        // The camera is a zero-based index: row one picks CAMERA 3, and row two picks the last
        // camera of a six-camera recorder.
        QTest::newRow("16 cameras") << 16 << 2;
        QTest::newRow("6 cameras, the last one") << 6 << 5;
    }

    void aChangeIsStoredAndShownAfterAReconnect()
    {
        QFETCH(int, cameras);
        QFETCH(int, camera);
        AlarmPage alarm([&](dvrsim::SimulatorOptions& o) {
            o.channels = static_cast<std::uint32_t>(cameras);
            o.recorderType = 3;
        });
        QVERIFY(alarm.connect());
        QCOMPARE(alarm.cameras()->count(), cameras);

        // Choosing a camera alone leaves UPDATE disabled. Only the input-type choice enables it.
        SetupWindowRig::choose(alarm.cameras(), camera);
        QVERIFY(!alarm.page->updateButton()->isEnabled());
        SetupWindowRig::choose(alarm.inputTypes(), 1);
        QVERIFY(alarm.page->updateButton()->isEnabled());
        // Each Up press steps the duration by one, so five presses add 5 to the stored value.
        for (int press = 0; press < 5; ++press)
            QTest::keyClick(alarm.duration(), Qt::Key_Up);
        alarm.rig.grab(QStringLiteral("alarm-page-changed-%1").arg(cameras));
        QVERIFY(alarm.update());

        const auto n = static_cast<std::size_t>(camera);
        // The expected bytes start from the snapshot taken before the edit. The chosen camera gets
        // relay 1, input type 1 and its old duration plus 5.
        RecorderSections expected = alarm.before;
        auto& channels = expected[SECTION_CHANNEL_SETUP];
        channels[channelByte(n, ch::kAlarmRelay)] = 1;
        channels[channelByte(n, ch::kAlarmInputType)] = 1;
        channels[channelByte(n, ch::kAlarmDuration)] = static_cast<std::uint8_t>(channels[channelByte(n, ch::kAlarmDuration)] + 5);
        // holds() is checked against every section, so a byte written outside these three fails
        // the test.
        QVERIFY(alarm.rig.holds(expected));
        QVERIFY(alarm.rig.connected());

        // After a reconnect the page is filled afresh. The camera is chosen again so that its
        // values are the ones shown.
        QVERIFY(alarm.reconnect());
        SetupWindowRig::choose(alarm.cameras(), camera);
        QCOMPARE(alarm.inputTypes()->currentText(), QStringLiteral("NORMAL CLOSE"));
        QCOMPARE(alarm.duration()->value(), static_cast<int>(channels[channelByte(n, ch::kAlarmDuration)]));
    }
};

QTEST_MAIN(AlarmPageTest)
#include "AlarmPageTest.moc"
