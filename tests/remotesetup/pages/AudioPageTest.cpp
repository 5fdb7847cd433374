// The audio page's window (offscreen): its rows per recorder type, the
// channel list, levels shown as value + 116 and kept per channel, and a
// round trip against the recorder simulator through the setup window.
#include "ConnectedPage.h"
#include "StandalonePage.h"

#include "remotesetup/pages/CRemoteExternalAudioDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::Changes;
using vordel::remotesetup::test::WorkerSession;

namespace {

// Looks up a named descendant of the page widget, with the name read as Latin-1.
template <class T>
T* child(QWidget* page, const char* name)
{
    return page->findChild<T*>(QString::fromLatin1(name));
}

using StandalonePage = vordel::remotesetup::test::StandalonePage<CRemoteExternalAudioDlg, SetupPageId::Audio>;
using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteExternalAudioDlg, SetupPageId::Audio>;

// A recorder of `cameras` and `type`: channel 1 output shown 116, channel 2
// shown 100 and muted, microphone shown 136.
std::function<void(WorkerSession&)> recorder(std::uint32_t cameras, std::uint32_t type)
{
    // Raw bytes and their shown values: output byte 1 is 0 (shows 116), byte 2 is -16 (shows 100),
    // and microphone byte 17 is 20 (shows 136). Mask 0x02 mutes only the second channel's output.
    return [=](WorkerSession& session) {
        session.sessionFacts.cameraCount = cameras;
        session.sessionFacts.recorderType = type;
        auto& audio = session.script->sections[SECTION_AUDIO];
        audio[1] = 0;
        audio[2] = static_cast<std::uint8_t>(-16);
        audio[17] = 20;
        audio[25] = 0x02;
    };
}

} // namespace

class AudioPageTest : public QObject {
    Q_OBJECT
private slots:
    // These rows match the logic test's showsMicrophone and showsOutputMute table, as seen in the
    // window.
    void rowsFollowTheRecorderType_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("outputMute");
        QTest::newRow("type 0") << 0u << true << true;
        QTest::newRow("type 1") << 1u << false << true;
        QTest::newRow("type 2") << 2u << false << false;
        QTest::newRow("type 3") << 3u << false << false;
        QTest::newRow("type 4") << 4u << false << true;
        QTest::newRow("type 5") << 5u << false << true;
        QTest::newRow("type 6") << 6u << true << true;
    }

    void rowsFollowTheRecorderType()
    {
        QFETCH(uint, type);
        QFETCH(bool, microphone);
        QFETCH(bool, outputMute);
        StandalonePage p(recorder(16, type));
        // The four microphone controls appear or hide together. The output level edit is visible
        // on every type.
        for (const char* name : {"Label3351", "Label3353", "Edit3357", "Check3360"})
            QVERIFY2(child<QWidget>(&p.page, name)->isVisible() == microphone, name);
        QCOMPARE(child<QWidget>(&p.page, "Check3362")->isVisible(), outputMute);
        QVERIFY(child<QWidget>(&p.page, "Edit3359")->isVisible());
        // Without the microphone rows the audio rows sit 70 pixels higher.
        const int audioTop = child<QWidget>(&p.page, "Label3352")->y();
        // 126 with the microphone rows and 56 without, a difference of 70 pixels. The output edit
        // stays 76 pixels below the audio label either way.
        QCOMPARE(audioTop, microphone ? 126 : 56);
        QCOMPARE(child<QWidget>(&p.page, "Edit3359")->y() - audioTop, 76);
    }

    // Each row expects one "AUDIO CHANNEL n" entry per four cameras, joined with '/' for
    // comparison.
    void oneChannelPerFourCameras_data()
    {
        QTest::addColumn<uint>("cameras");
        QTest::addColumn<QString>("channels");
        QTest::newRow("4") << 4u << QStringLiteral("AUDIO CHANNEL 1");
        QTest::newRow("8") << 8u << QStringLiteral("AUDIO CHANNEL 1/AUDIO CHANNEL 2");
        QTest::newRow("16") << 16u
                            << QStringLiteral("AUDIO CHANNEL 1/AUDIO CHANNEL 2/AUDIO CHANNEL 3/AUDIO CHANNEL 4");
    }

    void oneChannelPerFourCameras()
    {
        QFETCH(uint, cameras);
        QFETCH(QString, channels);
        StandalonePage p(recorder(cameras, 1));
        auto* list = child<QComboBox>(&p.page, "List3363");
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        QCOMPARE(texts.join(QLatin1Char('/')), channels);
    }

    // Type 7 shows the microphone row.
    void levelsAreShownPlus116AndKeptPerChannel()
    {
        StandalonePage p(recorder(16, 7));
        auto* output = child<QSpinBox>(&p.page, "Edit3359");
        auto* mute = child<QCheckBox>(&p.page, "Check3362");
        auto* channels = child<QComboBox>(&p.page, "List3363");
        QCOMPARE(child<QSpinBox>(&p.page, "Edit3357")->value(), 136);
        QCOMPARE(output->value(), 116);
        QCOMPARE(output->maximum(), 170);
        QVERIFY(!mute->isChecked());
        QVERIFY(!p.page.updateButton()->isEnabled());

        // 116 + 54 reaches the maximum of 170, which stores 54. This first change enables UPDATE.
        output->stepBy(54);  // to the top: stored 54
        QVERIFY(p.page.updateButton()->isEnabled());
        channels->setCurrentIndex(1);
        QCOMPARE(output->value(), 100);
        QVERIFY(mute->isChecked());
        mute->click();  // channel 2 unmuted
        // After unmuting channel 2, its 100 steps down to 0, which stores -116.
        output->stepBy(-100);
        channels->setCurrentIndex(0);
        // Back on channel 1, its 170 and unmuted box are still there, so each channel keeps its
        // own edits.
        QCOMPARE(output->value(), 170);
        QVERIFY(!mute->isChecked());

        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        QCOMPARE(p.written()[1], std::uint8_t{54});
        QCOMPARE(p.written()[2], static_cast<std::uint8_t>(-116));
        // The mask 0x02 loses its only bit, giving 0. Microphone byte 17 is written back unchanged
        // as 20.
        QCOMPARE(p.written()[25], std::uint8_t{0});
        QCOMPARE(p.written()[17], std::uint8_t{20});
    }

    void aChangeGoesToTheRecorderAndComesBack()
    {
        // Type 4 shows the output mute row but not the microphone rows.
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.recorderType = 4; });
        QVERIFY(p.connect());
        p.rig.grab(QStringLiteral("page-audio"));

        // The step of 14 takes channel 1 from 116 to 130, which stores 14.
        p.control<QSpinBox>("Edit3359")->stepBy(14);  // channel 1 output: 116 -> 130
        p.control<QComboBox>("List3363")->setCurrentIndex(1);
        p.control<QCheckBox>("Check3362")->click();  // channel 2 output muted
        QVERIFY(p.update());
        p.rig.grab(QStringLiteral("page-audio-complete"));
        // The expected change set pairs 19 with 1 and 25, the offsets of the channel 1 level and
        // the output mute mask, which are the two bytes edited.
        QCOMPARE(p.changes(), (Changes{{19, {1, 25}}}));

        // After the reconnect the fresh fill shows channel 1 at 130 and unmuted, and channel 2 at
        // 116 and muted. UPDATE starts disabled again.
        QVERIFY(p.reconnect());
        QCOMPARE(p.control<QSpinBox>("Edit3359")->value(), 130);
        QVERIFY(!p.control<QCheckBox>("Check3362")->isChecked());
        p.control<QComboBox>("List3363")->setCurrentIndex(1);
        QCOMPARE(p.control<QSpinBox>("Edit3359")->value(), 116);
        QVERIFY(p.control<QCheckBox>("Check3362")->isChecked());
        QVERIFY(!p.page->updateButton()->isEnabled());
    }

    // Type 7 with 8 cameras connected to the simulator shows the microphone level edit.
    void aRecorderWithAMicrophone()
    {
        ConnectedPage p([](dvrsim::SimulatorOptions& o) {
            o.recorderType = 7;
            o.channels = 8;
        });
        QVERIFY(p.connect());
        QVERIFY(p.control<QWidget>("Edit3357")->isVisible());
        p.rig.grab(QStringLiteral("page-audio-microphone"));
    }
};

QTEST_MAIN(AudioPageTest)
#include "AudioPageTest.moc"
