// The viewer control loaded from libVordelZAZClient.so by class identifier,
// as a host does, connected to the in-process recorder simulator with the
// mouse: login, live video in the display area, and the close button.
#include "HostedViewer.h"

#include "common/Messages.h"
#include "platform/ThreadName.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace viewer::e2e;

namespace {

// Share of the sampled pixels of `area` that are clearly not black.
double litShare(const QImage& image, const QRect& area)
{
    int samples = 0;
    int lit = 0;
    for (int y = area.top(); y < area.bottom(); y += 3) {
        for (int x = area.left(); x < area.right(); x += 3) {
            const QRgb pixel = image.pixel(x, y);
            ++samples;
            lit += qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) > 40;
        }
    }
    return samples == 0 ? 0.0 : double(lit) / samples;
}

} // namespace

class ZazViewerE2eTest : public QObject {
    Q_OBJECT
private slots:
    // Every test gets its own settings folder and event cache.
    void init() { m_folders = std::make_unique<PrivateFolders>(); }
    void cleanup() { m_folders.reset(); }

    void connectShowsLoginAndLiveVideoThenCloseReachesTheHost()
    {
        dvrsim::Simulator simulator(fourCameraRecorder());
        QVERIFY2(simulator.start(), simulator.lastError().c_str());
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");

        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(viewer.registry.findByProgId("VORDELNVSCLIENT.VordelZAZClientCtrl.1").has_value());
        QWidget& host = viewer.host;
        QWidget* view = viewer.view;
        RecordingSite& site = viewer.site;
        auto& control = viewer.control;
        QVERIFY(statusItems(host).contains(QStringLiteral("4 CH DVR")));
        QTRY_VERIFY_WITH_TIMEOUT(view->property("framesShown").toULongLong() >= 5, kLoginTimeoutMs);

        platform::Rect video;
        BLDAPI_GetResourceRect(30105, &video);
        const QRect area(video.left, video.top, video.width(), video.height());
        QTRY_VERIFY_WITH_TIMEOUT(litShare(host.grab().toImage(), area) > 0.2, 5000);

        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(20008));
        QTRY_COMPARE(site.closeRequests, 1);
        control.reset();  // a logged-in view sends the stop packet and disconnects
        QTRY_COMPARE_WITH_TIMEOUT(simulator.connectionCount(), std::size_t{0}, 5000);
        simulator.stop();
    }

    // Every thread a live session starts carries its name (top -H, debuggers):
    // the link, the media workers, the watchdog and the simulator's threads;
    // none but the main thread keeps the program's own name.
    void everyThreadOfALiveSessionIsNamed()
    {
        dvrsim::Simulator simulator(fourCameraRecorder());
        QVERIFY2(simulator.start(), simulator.lastError().c_str());
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");
        const std::string programName = platform::currentThreadName();

        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(viewer.view->property("framesShown").toULongLong() >= 5, kLoginTimeoutMs);

        const std::vector<std::string> names = platform::processThreadNames();
        const std::string listed = std::accumulate(names.begin(), names.end(), std::string(),
                                                   [](std::string all, const std::string& n) { return all + n + " | "; });
        for (const char* expected :
             {"link-io", "decode", "display", "audio-out", "mic", "watchdog", "sim-link", "sim-media"})
            QVERIFY2(std::find(names.begin(), names.end(), expected) != names.end(),
                     (std::string(expected) + " missing from " + listed).c_str());
        QVERIFY2(std::count(names.begin(), names.end(), programName) == 1, listed.c_str());

        viewer.control.reset();
        simulator.stop();
    }

    // SETUP asks the recorder for its stream settings; the sheet appears
    // with the recorder's answer and the audio page reads its own settings.
    void setupButtonOpensTheSheetFilledByTheRecorder()
    {
        dvrsim::Simulator simulator(fourCameraRecorder());
        QVERIFY2(simulator.start(), simulator.lastError().c_str());

        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QWidget* view = viewer.view;
        auto& control = viewer.control;
        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(20016));  // SETUP
        QDialog* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = view->findChild<QDialog*>(QStringLiteral("Setup"))) != nullptr
                                     && sheet->isVisible(),
                                 kLoginTimeoutMs);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("SETUP"));
        int checked = 0;
        for (const char* name : {"radio128K", "radio256K", "radio512K", "radioCustomize"}) {
            auto* radio = sheet->findChild<QRadioButton*>(QString::fromLatin1(name));
            QVERIFY(radio != nullptr);
            checked += radio->isChecked() ? 1 : 0;
        }
        QCOMPARE(checked, 1);

        auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("setupTabs"));
        QVERIFY(tabs != nullptr);
        tabs->setCurrentIndex(1);
        auto* channel1 = sheet->findChild<QRadioButton*>(QStringLiteral("radioCH1"));
        auto* channel2 = sheet->findChild<QRadioButton*>(QStringLiteral("radioCH2"));
        QVERIFY(channel1 != nullptr && channel2 != nullptr);
        // The recorder answers sound on, channel 1; a 4-channel recorder offers only CH1.
        auto* sound = sheet->findChild<QCheckBox*>(QStringLiteral("soundCheck"));
        QVERIFY(sound != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(sound->isChecked(), kLoginTimeoutMs);
        QVERIFY(channel1->isEnabled() && channel1->isChecked());
        QVERIFY(!channel2->isEnabled());

        control.reset();
        simulator.stop();
    }

    // SEARCH asks the recorder for its recorded range and opens the search
    // dialog; confirming the first recorded time starts playback there.
    void searchConfirmedStartsPlaybackAtTheFirstRecordedTime()
    {
        dvrsim::Simulator simulator(fourCameraRecorder());
        QVERIFY2(simulator.start(), simulator.lastError().c_str());
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");

        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(viewer.host).contains(QStringLiteral("LIVE MODE")), kLoginTimeoutMs);

        // The dialog runs modally: act on it from inside its own loop.
        bool dialogSeen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = viewer.view->findChild<QDialog*>(QStringLiteral("SetupSearch"));
            if (!dialog || !dialog->isVisible() || dialogSeen)
                return;
            dialogSeen = true;
            QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(20608));  // search key
        });
        poll.start();
        QTest::mouseClick(viewer.view, Qt::LeftButton, {}, centreOf(20080));  // SEARCH
        QTRY_VERIFY_WITH_TIMEOUT(dialogSeen, kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.view->findChild<QDialog*>(QStringLiteral("SetupSearch")) == nullptr,
                                 kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(viewer.host).contains(QStringLiteral("PLAY MODE")), kLoginTimeoutMs);
        QVERIFY(!statusItems(viewer.host).contains(QStringLiteral("INCORRECT SEARCH TIME")));
        // The recorder plays without pause: the playback panel appears.
        QWidget* panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = viewer.view->findChild<QWidget*>(QStringLiteral("SetupPlay"))) != nullptr
                                     && panel->isVisible(),
                                 kLoginTimeoutMs);
        poll.stop();
        viewer.control.reset();
        simulator.stop();
    }

    // A type 3 recorder keeps the key panel below the video area: moving the
    // host window brings it back there.
    void typeThreeRecorderPinsTheKeyPanelWhenTheHostMoves()
    {
        dvrsim::SimulatorOptions options = fourCameraRecorder();
        options.recorderType = 3;
        options.video = false;
        dvrsim::Simulator simulator(options);
        QVERIFY2(simulator.start(), simulator.lastError().c_str());

        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QWidget& host = viewer.host;
        QWidget* view = viewer.view;
        auto& control = viewer.control;
        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(20012));  // KEYS
        QWidget* panel = nullptr;
        QTRY_VERIFY((panel = view->findChild<QWidget*>(QStringLiteral("MainKeyPanel"))) != nullptr
                    && panel->isVisible());

        platform::Rect place;
        BLDAPI_GetResourceRect(10002, &place);
        const QPoint pinned = view->mapToGlobal(QPoint(place.left, place.top));
        QCOMPARE(panel->pos(), pinned);
        panel->move(pinned + QPoint(50, -200));  // the panel refuses to leave its place
        QTRY_COMPARE(panel->pos(), pinned);

        host.move(host.pos() + QPoint(25, 15));
        QTRY_COMPARE(view->mapToGlobal(QPoint(place.left, place.top)), pinned + QPoint(25, 15));
        QTRY_COMPARE(panel->pos(), pinned + QPoint(25, 15));
        control.reset();
        simulator.stop();
    }

private:
    std::unique_ptr<PrivateFolders> m_folders;
};

QTEST_MAIN(ZazViewerE2eTest)
#include "ZazViewerE2eTest.moc"
