// The camera page in the connected setup window against the recorder
// simulator (offscreen): the groups and rows a recorder's camera count gives,
// a change written and read back after a reconnect, and a recorder with a
// camera count that is not a multiple of four.
#include "ChannelBytes.h"
#include "ConnectedPage.h"

#include "remotesetup/pages/CRemoteConfigActiveCameraDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::channelByte;
using vordel::remotesetup::test::RecorderSections;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

namespace ch = layout::channel;

// Same byte index helpers as in the logic test.
std::size_t live(std::size_t camera)
{
    return channelByte(camera, ch::kLiveDisplay);
}

std::size_t recording(std::size_t camera)
{
    return channelByte(camera, ch::kRecording);
}

// Finds the page's widgets by object name; a row 0 to 3 is added to a base number, so covert(2) is
// "Covert3092".
struct CameraPage : test::ConnectedPage<CRemoteConfigActiveCameraDlg, SetupPageId::Camera> {
    using ConnectedPage::ConnectedPage;
    QComboBox* groups() const { return control<QComboBox>("GroupList3085"); }
    QCheckBox* covert(int row) const { return control<QCheckBox>(QStringLiteral("Covert%1").arg(3090 + row)); }
    QCheckBox* recording(int row) const { return control<QCheckBox>(QStringLiteral("Recording%1").arg(3094 + row)); }
    QLineEdit* number(int row) const { return control<QLineEdit>(QStringLiteral("CameraNumber%1").arg(3086 + row)); }
    QStringList groupEntries() const
    {
        QStringList entries;
        for (int i = 0; i < groups()->count(); ++i)
            entries << groups()->itemText(i);
        return entries;
    }
    // Counts a row only when its number, COVERT and REC boxes are all visible.
    int rowsShown() const
    {
        int shown = 0;
        for (int row = 0; row < CRemoteConfigActiveCameraDlg::kRows; ++row)
            shown += number(row)->isVisible() && covert(row)->isVisible() && recording(row)->isVisible() ? 1 : 0;
        return shown;
    }
};

} // namespace

class CameraPageTest : public QObject {
    Q_OBJECT
private slots:
    void groupsAndRowsFollowTheRecordersCameras_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<QStringList>("groups");
        // How many rows the last group shows: 6 cameras leave 2 in group [5-6].
        QTest::addColumn<int>("rowsInLastGroup");
        QTest::newRow("4") << 4 << QStringList{QStringLiteral("CAMERA [1-4]")} << 4;
        QTest::newRow("6") << 6 << QStringList{QStringLiteral("CAMERA [1-4]"), QStringLiteral("CAMERA [5-6]")} << 2;
        QTest::newRow("16") << 16
                            << QStringList{QStringLiteral("CAMERA [1-4]"), QStringLiteral("CAMERA [5-8]"),
                                           QStringLiteral("CAMERA [9-12]"), QStringLiteral("CAMERA [13-16]")}
                            << 4;
    }

    void groupsAndRowsFollowTheRecordersCameras()
    {
        QFETCH(int, cameras);
        QFETCH(QStringList, groups);
        QFETCH(int, rowsInLastGroup);
        // The camera count goes into the simulator options before the rig starts it.
        CameraPage camera([&](dvrsim::SimulatorOptions& o) { o.channels = static_cast<std::uint32_t>(cameras); });
        QVERIFY(camera.connect());
        QCOMPARE(camera.groupEntries(), groups);
        QCOMPARE(camera.groups()->currentIndex(), 0);
        // Every row here has at least four cameras, so the first group always shows four rows.
        QCOMPARE(camera.rowsShown(), 4);
        QCOMPARE(camera.number(0)->text(), QStringLiteral("● 01"));
        QCOMPARE(camera.covert(0)->text(), QStringLiteral("COVERT OFF"));
        QCOMPARE(camera.recording(0)->text(), QStringLiteral("REC ON"));
        // A freshly filled page has no change to send.
        QVERIFY(!camera.page->updateButton()->isEnabled());
        camera.rig.grab(QStringLiteral("camera-page-%1").arg(cameras));

        SetupWindowRig::choose(camera.groups(), static_cast<int>(groups.size()) - 1);
        QCOMPARE(camera.rowsShown(), rowsInLastGroup);
        // The last group's first row is camera 4 × (groups − 1) + 1, in two digits: 16 cameras
        // give "● 13", 6 give "● 05".
        QCOMPARE(camera.number(0)->text(), QStringLiteral("● %1").arg(4 * (groups.size() - 1) + 1, 2, 10, QLatin1Char('0')));
        QVERIFY(!camera.page->updateButton()->isEnabled());  // showing a group is no change
        camera.rig.grab(QStringLiteral("camera-page-%1-last-group").arg(cameras));
    }

    // Changes in two groups, UPDATE, exactly those bytes stored, and shown again after a reconnect.
    void aChangeIsStoredAndShownAfterAReconnect_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("secondGroup");
        QTest::newRow("16 cameras") << 16 << 2;
        // With 6 cameras group 1 holds cameras 5 and 6, so row 1 there is the last camera.
        QTest::newRow("6 cameras, the last two") << 6 << 1;
    }

    void aChangeIsStoredAndShownAfterAReconnect()
    {
        QFETCH(int, cameras);
        QFETCH(int, secondGroup);
        CameraPage camera([&](dvrsim::SimulatorOptions& o) { o.channels = static_cast<std::uint32_t>(cameras); });
        QVERIFY(camera.connect());

        // Row 1 of group 0 is camera index 1; checking it clears that camera's live byte and
        // enables UPDATE.
        camera.covert(1)->click();
        QCOMPARE(camera.covert(1)->text(), QStringLiteral("COVERT ON"));
        QVERIFY(camera.page->updateButton()->isEnabled());
        SetupWindowRig::choose(camera.groups(), secondGroup);
        // After the switch, row 1 is camera 4 × secondGroup + 1 (0-based).
        camera.recording(1)->click();
        QCOMPARE(camera.recording(1)->text(), QStringLiteral("REC OFF"));
        camera.rig.grab(QStringLiteral("camera-page-changed-%1").arg(cameras));
        QVERIFY(camera.update());
        camera.rig.grab(QStringLiteral("camera-page-complete-%1").arg(cameras));

        // Group 2 gives camera 9, group 1 gives camera 5.
        const auto secondCamera = static_cast<std::size_t>(4 * secondGroup + 1);
        RecorderSections expected = camera.before;
        expected[SECTION_CHANNEL_SETUP][live(1)] = 0;
        expected[SECTION_CHANNEL_SETUP][recording(secondCamera)] = 0;
        // holds compares whole sections, so any byte changed beyond these two fails the test.
        QVERIFY(camera.rig.holds(expected));
        QCOMPARE(camera.rig.sim->stats().appliesRejected, 0u);
        // An accepted write leaves the session connected.
        QVERIFY(camera.rig.connected());

        // The section is read again; the page comes back on group 0 with its result line cleared.
        QVERIFY(camera.reconnect());
        QVERIFY(camera.covert(1)->isChecked());
        QVERIFY(!camera.covert(0)->isChecked());
        QCOMPARE(camera.covert(1)->text(), QStringLiteral("COVERT ON"));
        QVERIFY(camera.page->resultLine()->text().isEmpty());
        // The second group must be chosen again, because the page shows the first group after a
        // CONNECT.
        SetupWindowRig::choose(camera.groups(), secondGroup);
        QVERIFY(camera.recording(1)->isChecked());
        QVERIFY(!camera.recording(0)->isChecked());
        QCOMPARE(camera.recording(1)->text(), QStringLiteral("REC OFF"));
    }
};

QTEST_MAIN(CameraPageTest)
#include "CameraPageTest.moc"
