// The alarm duration (5..99 s) and the popup dwell time (1..99 s) against
// the recorder simulator in the connected setup window (offscreen): the
// arrows and keys stop at the limits, nothing can be typed, and a value
// outside them that the recorder holds is shown and written inside them. Every
// value a page writes is accepted and read back; the session never ends.
#include "ChannelBytes.h"

#include "../window/SetupWindowRig.h"

#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <algorithm>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::channelByte;
using vordel::remotesetup::test::SetupWindowRig;

namespace {

namespace ch = layout::channel;
constexpr int kCamera = 2;  // the camera whose value is tried

// What differs between the two pages.
struct SteppedField {
    SetupPageId page;
    const char* cameraList;
    const char* spinBox;
    std::size_t offset;  // in the channel entry
    int minimum;
    int maximum;
    // Another change on camera 1, so that camera 3's value goes back unvisited.
    void (*otherChange)(SetupPageWidget& page);
};

const SteppedField kAlarmDuration{SetupPageId::Alarm, "CameraList3125", "Duration3127", ch::kAlarmDuration, 5, 99,
                                  [](SetupPageWidget& page) {
                                      SetupWindowRig::choose(
                                          page.findChild<QComboBox*>(QStringLiteral("InputType3129")), 2);
                                  }};
const SteppedField kPopupDwell{SetupPageId::EventPopup, "CameraList3165", "Dwell3170", ch::kPopupDwell, 1, 99,
                               [](SetupPageWidget& page) {
                                   page.findChild<QCheckBox*>(QStringLiteral("Popup3166"))->click();
                               }};

std::uint8_t storedValue(const SetupWindowRig& rig, const SteppedField& field)
{
    return rig.recorderSections()[SECTION_CHANNEL_SETUP][channelByte(kCamera, field.offset)];
}

} // namespace

Q_DECLARE_METATYPE(const SteppedField*)

class StepLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void everyValueAPageWritesIsAccepted_data()
    {
        QTest::addColumn<const SteppedField*>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("steps");  // arrow steps on camera 3; 0: the operator changes camera 1 instead
        QTest::addColumn<int>("written");
        QTest::newRow("duration down past 5") << &kAlarmDuration << 6 << -3 << 5;
        QTest::newRow("duration up past 99") << &kAlarmDuration << 98 << 3 << 99;
        QTest::newRow("duration held 0 goes as 5") << &kAlarmDuration << 0 << 0 << 5;
        QTest::newRow("duration held 200 goes as 99") << &kAlarmDuration << 200 << 0 << 99;
        QTest::newRow("dwell down past 1") << &kPopupDwell << 2 << -3 << 1;
        QTest::newRow("dwell up past 99") << &kPopupDwell << 98 << 3 << 99;
        QTest::newRow("dwell held 0 goes as 1") << &kPopupDwell << 0 << 0 << 1;
        QTest::newRow("dwell held 150 goes as 99") << &kPopupDwell << 150 << 0 << 99;
    }

    void everyValueAPageWritesIsAccepted()
    {
        QFETCH(const SteppedField*, field);
        QFETCH(int, stored);
        QFETCH(int, steps);
        QFETCH(int, written);
        SetupWindowRig rig;
        QVERIFY(rig.started);
        QVERIFY(rig.store(SECTION_CHANNEL_SETUP, [&](std::vector<std::uint8_t>& s) {
            s[channelByte(kCamera, field->offset)] = static_cast<std::uint8_t>(stored);
        }));
        QVERIFY(rig.connect());
        SetupPageWidget& page = *rig.open(field->page);
        auto* cameras = page.findChild<QComboBox*>(QString::fromLatin1(field->cameraList));
        auto* spin = page.findChild<StepOnlySpinBox*>(QString::fromLatin1(field->spinBox));
        QVERIFY(cameras && spin);
        QCOMPARE(spin->minimum(), field->minimum);
        QCOMPARE(spin->maximum(), field->maximum);

        if (steps != 0) {
            SetupWindowRig::choose(cameras, kCamera);
            QCOMPARE(spin->value(), std::clamp(stored, field->minimum, field->maximum));
            spin->stepBy(steps);
            QCOMPARE(spin->value(), written);
            QTest::keyClick(spin, steps < 0 ? Qt::Key_Down : Qt::Key_Up);  // the keys stop there too
            QTest::keyClicks(spin, QStringLiteral("7"));                   // nothing can be typed
            QCOMPARE(spin->value(), written);
        } else {
            SetupWindowRig::choose(cameras, 1);
            field->otherChange(page);
        }
        QVERIFY(rig.update(&page, QStringLiteral("UPDATE COMPLETE")));
        QCOMPARE(storedValue(rig, *field), written);
        QCOMPARE(rig.sim->stats().appliesRejected, 0u);
        QVERIFY(rig.connected());

        QVERIFY(rig.reconnect());
        SetupWindowRig::choose(cameras, kCamera);
        QCOMPARE(spin->value(), written);
    }
};

QTEST_MAIN(StepLimitsTest)
#include "StepLimitsTest.moc"
