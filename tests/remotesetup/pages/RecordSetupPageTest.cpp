// The record configuration page's window (offscreen): its lists for the
// recorder's cameras and video standard, choices kept per camera group, the
// overwrite switch, a quality code the list lacks, and a round trip against
// the recorder simulator through the setup window.
#include "ConnectedPage.h"
#include "StandalonePage.h"

#include "remotesetup/pages/CRemoteRecordSetupDlg.h"

#include "common/ByteWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::Changes;
using vordel::remotesetup::test::WorkerSession;

namespace {

QComboBox* list(QWidget* page, const char* name)
{
    // findChild returns nullptr if no child has that object name.
    return page->findChild<QComboBox*>(QString::fromLatin1(name));
}

QStringList entries(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

using StandalonePage = vordel::remotesetup::test::StandalonePage<CRemoteRecordSetupDlg, SetupPageId::RecordConfig>;
using ConnectedPage = vordel::remotesetup::test::ConnectedPage<CRemoteRecordSetupDlg, SetupPageId::RecordConfig>;

// A recorder of `cameras` and video standard whose groups hold HIGH at 5 fps
// (then `store`), with overwrite on.
std::function<void(WorkerSession&)> recorder(std::uint32_t cameras, std::uint8_t standard,
                                             const std::function<void(std::vector<std::uint8_t>&)>& store = {})
{
    // The lambda captures the camera count, the standard and a copy of store, so it can run after
    // recorder returns.
    return [=](WorkerSession& session) {
        session.sessionFacts.cameraCount = cameras;
        session.sessionFacts.videoStandard = standard;
        auto& config = session.script->sections[SECTION_RECORD_CONFIG];
        // Byte 2 of each 12-byte group entry gets quality code 3 and byte 3 gets rate 5. store
        // runs after these defaults, so it can override them.
        for (std::size_t g = 0; g < 4; ++g) {
            config[12 * g + 2] = 3;
            config[12 * g + 3] = 5;
        }
        if (store)
            store(config);
        // Overwrite is stored as {1, 0, 0, 0}, which the page shows as on.
        session.script->sections[SECTION_RECORD_OVERWRITE] = {1, 0, 0, 0};
    };
}

} // namespace

class RecordSetupPageTest : public QObject {
    Q_OBJECT
private slots:
    void theListsFollowTheRecorder_data()
    {
        QTest::addColumn<uint>("cameras");
        QTest::addColumn<int>("standard");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("rates");
        // The frame-rate texts are padded to a common width. Standard 0 uses the 30-frame list and
        // standard 1 the 25-frame list.
        const QString rates30 = QStringLiteral(" 3 FPS/ 5 FPS/10 FPS/15 FPS/30 FPS");
        const QString rates25 = QStringLiteral(" 3 FPS/ 5 FPS/ 8 FPS/12 FPS/25 FPS");
        QTest::newRow("4 cameras") << 4u << 0 << QStringLiteral("CAMERA [1-4]") << rates30;
        QTest::newRow("8 cameras, 25 frames")
            << 8u << 1 << QStringLiteral("CAMERA [1-4]/CAMERA [5-8]") << rates25;
        QTest::newRow("16 cameras")
            << 16u << 0 << QStringLiteral("CAMERA [1-4]/CAMERA [5-8]/CAMERA [9-12]/CAMERA [13-16]") << rates30;
    }

    void theListsFollowTheRecorder()
    {
        QFETCH(uint, cameras);
        QFETCH(int, standard);
        QFETCH(QString, groups);
        QFETCH(QString, rates);
        StandalonePage p(recorder(cameras, static_cast<std::uint8_t>(standard)));
        QCOMPARE(entries(list(&p.page, "List3221")).join(QLatin1Char('/')), groups);
        QCOMPARE(entries(list(&p.page, "List3222")).join(QLatin1Char('/')), rates);
        QCOMPARE(entries(list(&p.page, "List3220")).join(QLatin1Char('/')), QStringLiteral("NORMAL/HIGH/HIGHEST"));
        // Stored code 3 shows as HIGH (index 1), and rate 5 shows as " 5 FPS".
        QCOMPARE(list(&p.page, "List3220")->currentText(), QStringLiteral("HIGH"));
        QCOMPARE(list(&p.page, "List3222")->currentText(), QStringLiteral(" 5 FPS"));
        QCOMPARE(p.page.groupBox()->title(), QStringLiteral("RECORD SETUP"));
    }

    void eachGroupKeepsItsChoicesAndUpdateWritesThemAll()
    {
        StandalonePage p(recorder(16, 0));
        QComboBox* groups = list(&p.page, "List3221");
        groups->setCurrentIndex(2);
        list(&p.page, "List3220")->setCurrentIndex(2);  // HIGHEST for cameras 9-12
        QVERIFY(p.page.updateButton()->isEnabled());
        // Going back to group 1 shows its own HIGH, not group 2's HIGHEST. Group 2 then keeps its
        // 5 fps after group 1 is set to 30.
        groups->setCurrentIndex(1);
        QCOMPARE(list(&p.page, "List3220")->currentText(), QStringLiteral("HIGH"));
        list(&p.page, "List3222")->setCurrentIndex(4);  // 30 fps for cameras 5-8
        groups->setCurrentIndex(2);
        QCOMPARE(list(&p.page, "List3220")->currentText(), QStringLiteral("HIGHEST"));
        QCOMPARE(list(&p.page, "List3222")->currentText(), QStringLiteral(" 5 FPS"));

        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        // Write 0 is the overwrite section and write 1 is the config. 24 + 2 is group 2's quality
        // byte (HIGHEST is code 4), 12 + 3 is group 1's rate, and group 0 keeps code 3.
        QCOMPARE(p.session.script->writes.size(), std::size_t{2});
        QCOMPARE(p.written(1)[24 + 2], std::uint8_t{4});
        QCOMPARE(p.written(1)[12 + 3], std::uint8_t{30});
        QCOMPARE(p.written(1)[2], std::uint8_t{3});
    }

    void theOverwriteBoxSaysOnOrOff()
    {
        StandalonePage p(recorder(4, 0));
        auto* overwrite = p.page.findChild<QCheckBox*>(QStringLiteral("Check3219"));
        QVERIFY(overwrite->isChecked());
        QCOMPARE(overwrite->text(), QStringLiteral("ON"));
        overwrite->click();
        QCOMPARE(overwrite->text(), QStringLiteral("OFF"));
        QVERIFY(p.page.updateButton()->isEnabled());
        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        // Switching overwrite off writes four zero bytes.
        QCOMPARE(p.session.script->writes.at(0).data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    }

    void aQualityCodeTheListLacksShowsAsItselfAndStaysUnlessChosen()
    {
        // Group 0 holds code 7 and group 1 holds code 0, and neither code is in the list. The
        // quality list shows no entry and names the code in its placeholder.
        StandalonePage p(recorder(8, 0, [](auto& config) {
            config[2] = 7;
            config[12 + 2] = 0;
        }));
        QComboBox* quality = list(&p.page, "List3220");
        QCOMPARE(quality->currentIndex(), -1);
        QCOMPARE(quality->placeholderText(), QStringLiteral("CODE 7"));
        // A rate change on group 0 makes the page send, and group 0's unlisted code 7 is written
        // back as it was. Rate index 0 writes 3.
        list(&p.page, "List3222")->setCurrentIndex(0);
        list(&p.page, "List3221")->setCurrentIndex(1);
        QCOMPARE(quality->placeholderText(), QStringLiteral("CODE 0"));
        quality->setCurrentIndex(0);  // NORMAL chosen for cameras 5-8
        QTest::mouseClick(p.page.updateButton(), Qt::LeftButton);
        QCOMPARE(p.written(1)[2], std::uint8_t{7});
        QCOMPARE(p.written(1)[3], std::uint8_t{3});
        // NORMAL is written as code 2 into group 1's quality byte.
        QCOMPARE(p.written(1)[12 + 2], std::uint8_t{2});
    }

    void aChangeGoesToTheRecorderAndComesBack()
    {
        // An 8-channel PAL recorder uses the 25-frame list, so rate index 4 is 25.
        ConnectedPage p([](dvrsim::SimulatorOptions& o) {
            o.channels = 8;
            o.pal = true;
        });
        QVERIFY(p.connect());
        p.rig.grab(QStringLiteral("page-record"));

        p.control<QCheckBox>("Check3219")->click();    // overwrite off
        list(p.page, "List3222")->setCurrentIndex(4);  // 25 fps for cameras 1-4
        list(p.page, "List3221")->setCurrentIndex(1);
        list(p.page, "List3220")->setCurrentIndex(2);  // HIGHEST for cameras 5-8
        QVERIFY(p.update());
        p.rig.grab(QStringLiteral("page-record-complete"));
        // The changes are byte 0 of section 18 (overwrite) and bytes 3 and 14 of section 3: group
        // 0's rate and group 1's quality.
        QCOMPARE(p.changes(), (Changes{{18, {0}}, {3, {3, 12 + 2}}}));
        QCOMPARE(p.rig.stored(3)[3], std::uint8_t{25});
        QCOMPARE(p.rig.stored(3)[14], std::uint8_t{4});

        // The reconnected page shows what the recorder stored. With nothing edited, UPDATE is
        // disabled.
        QVERIFY(p.reconnect());
        QVERIFY(!p.control<QCheckBox>("Check3219")->isChecked());
        QCOMPARE(list(p.page, "List3222")->currentText(), QStringLiteral("25 FPS"));
        list(p.page, "List3221")->setCurrentIndex(1);
        QCOMPARE(list(p.page, "List3220")->currentText(), QStringLiteral("HIGHEST"));
        QVERIFY(!p.page->updateButton()->isEnabled());
    }

    void aQualityCodeTheRecorderHoldsGoesBackAndIsAccepted()
    {
        ConnectedPage p([](dvrsim::SimulatorOptions& o) { o.channels = 4; });
        // The recorder's stored code 9 is not in the list. Only the rate is edited, so code 9 must
        // come back unchanged and be accepted by the simulator.
        QVERIFY(p.rig.store(3, [](auto& bytes) { bytes[2] = 9; }));
        QVERIFY(p.connect());
        QCOMPARE(list(p.page, "List3220")->placeholderText(), QStringLiteral("CODE 9"));
        p.rig.grab(QStringLiteral("page-record-unlisted-quality"));
        list(p.page, "List3222")->setCurrentIndex(0);
        QVERIFY(p.update());
        QCOMPARE(p.rig.stored(3)[2], std::uint8_t{9});
        QCOMPARE(p.rig.stored(3)[3], std::uint8_t{3});
    }
};

QTEST_MAIN(RecordSetupPageTest)
#include "RecordSetupPageTest.moc"
