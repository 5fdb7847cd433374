// The video's additions in the real control against the in-process recorder
// simulator: the context menu, snapshot and clip with their status lines and
// indicator, full screen and back, and the keyboard reaching the recorder.
// Grabs of each state go to $VORDEL_GRAB_DIR when it is set.
#include "ControlTestSupport.h"

#include "dvrsim/Simulator.h"
#include "linkapi/BLDAPI.h"
#include "viewer/control/CaptureSettingsFile.h"
#include "viewer/control/VideoArea.h"
#include "viewer/session/ViewerSession.h"

#include <QDir>
#include <QImage>
#include <QMenu>

#include <filesystem>

namespace viewer::test {

namespace {

// Timeout in milliseconds for waits on the simulator: login, frames, status lines, files and
// packets.
constexpr int kWaitMs = 15000;

// Grabs are written only when VORDEL_GRAB_DIR is set and not empty; the name is appended to that
// folder.
void saveGrab(QWidget& widget, const char* name)
{
    const QByteArray folder = qgetenv("VORDEL_GRAB_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Packets of one type that the simulator has counted; a type it never received reads as 0.
std::uint64_t received(const dvrsim::Simulator& simulator, std::uint16_t type)
{
    const auto stats = simulator.stats();
    const auto it = stats.packetsByType.find(type);
    return it == stats.packetsByType.end() ? 0 : it->second;
}

// rfind from position 0 can match only at the start, so this is a prefix test; the first matching
// item is copied out when `line` is given.
bool lineStartingWith(ZAZClientView& view, const std::string& start, std::string* line = nullptr)
{
    for (const auto& item : view.statusLine().items()) {
        if (item.rfind(start, 0) == 0) {
            if (line)
                *line = item;
            return true;
        }
    }
    return false;
}

} // namespace

// Every test starts from init(): a fresh simulator and control, logged in, showing video and
// holding keyboard focus. cleanup() ends both.
class VideoAreaTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<dvrsim::Simulator> m_simulator;
    std::unique_ptr<HostedControl> m_hosted;
    // Made once with the test object, so its shots and clips folders are shared by all the tests.
    QTemporaryDir m_captures;
    ZAZClientView& view() { return m_hosted->view(); }
    VideoArea& area() { return *view().videoArea(); }

    std::filesystem::path snapshots() const { return m_captures.path().toStdString() + "/shots"; }
    std::filesystem::path clips() const { return m_captures.path().toStdString() + "/clips"; }

private slots:
    void init()
    {
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");
        dvrsim::SimulatorOptions options;
        // Port 0 is asked for, and the port actually in use is read back from port() when the
        // field is filled.
        options.port = 0;
        options.channels = 4;
        options.frameRate = 15;
        m_simulator = std::make_unique<dvrsim::Simulator>(options);
        QVERIFY2(m_simulator->start(), m_simulator->lastError().c_str());
        m_hosted = std::make_unique<HostedControl>();
        // The operator's folders, as the menu would have stored them.
        CaptureSettingsFile file(m_hosted->windowsDir.path().toStdString() + "/" + CaptureSettingsFile::kFileName);
        // Written before create(), so the control starts with these folders and a 1024 MB clip
        // limit.
        QVERIFY(file.save(CaptureChoices{snapshots(), clips(), 1024}));
        QVERIFY(m_hosted->create());
        QVERIFY(QTest::qWaitForWindowExposed(&m_hosted->host));
        view().setFieldText(ViewField::Address, u"127.0.0.1");
        view().setFieldText(ViewField::Port, QString::number(m_simulator->port()).toStdU16String());
        view().setFieldText(ViewField::User, u"admin");
        view().setFieldText(ViewField::Password, u"1234");
        m_hosted->click(button::Connect);
        // Login first, then at least three frames, so every test begins with live video.
        QTRY_VERIFY_WITH_TIMEOUT(m_hosted->statusContains("LOGIN SUCCESS"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(view().framesShown() >= 3, kWaitMs);
        // The keys go to the video once it was clicked.
        QTest::mouseClick(area().surface(), Qt::LeftButton, {}, QPoint(20, 20));
        // Clicking the video surface gives the view focus, and the view is where the key tests
        // send their keys.
        QTRY_VERIFY(view().hasFocus());
    }

    void cleanup()
    {
        // The control is destroyed before the simulator it is connected to.
        m_hosted.reset();
        m_simulator.reset();
    }

    void contextMenuOffersEveryAddition()
    {
        // The caller owns the menu created for the view.
        std::unique_ptr<QMenu> menu(area().createMenu(&view()));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        // Separators are skipped, so this is the order of the real entries.
        QCOMPARE(texts, (QStringList{QStringLiteral("SNAPSHOT"), QStringLiteral("RECORD CLIP"),
                                     QStringLiteral("CLIP SIZE LIMIT"), QStringLiteral("SNAPSHOT FOLDER..."),
                                     QStringLiteral("CLIP FOLDER..."), QStringLiteral("FULL SCREEN")}));
        for (QAction* action : menu->actions())
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        menu->popup(view().mapToGlobal(QPoint(200, 200)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        saveGrab(*menu, "video-menu.png");
        // The size limit the operator picks is kept for the next clip.
        QMenu* limits = menu->actions()[2]->menu();
        // The third entry, CLIP SIZE LIMIT, is a submenu.
        QVERIFY(limits != nullptr);
        // Its second entry sets 500 MB in place of the 1024 from init(); reloading the file shows
        // that the value was saved.
        limits->actions()[1]->trigger();
        QCOMPARE(area().capture().choices().clipLimitMb, std::uint64_t{500});
        CaptureSettingsFile file(m_hosted->windowsDir.path().toStdString() + "/" + CaptureSettingsFile::kFileName);
        QCOMPARE(file.load(CaptureChoices{}).clipLimitMb, std::uint64_t{500});
    }

    void snapshotKeySavesThePictureShownAtItsSize()
    {
        // S saves a snapshot at once; the status line reports SNAPSHOT SAVED with the file name.
        QTest::keyClick(&view(), Qt::Key_S);
        std::string line;
        QVERIFY(lineStartingWith(view(), "SNAPSHOT SAVED 127.0.0.1_DIV4-CH1_", &line));
        // Dropping the 15-character prefix leaves the file name inside the snapshot folder.
        const std::string name = line.substr(std::string("SNAPSHOT SAVED ").size());
        const QImage saved(QString::fromStdString((snapshots() / name).string()));
        QCOMPARE(saved.size(), QSize(720, 480));
        saveGrab(m_hosted->host, "video-snapshot-line.png");
    }

    void recordKeyShowsTheIndicatorAndSavesTheClip()
    {
        QVERIFY(!area().indicatorShown());
        // R starts recording and shows the indicator at once; the CLIP RECORDING line follows
        // later, hence the timed wait.
        QTest::keyClick(&view(), Qt::Key_R);
        QVERIFY(area().capture().recording());
        QVERIFY(area().indicatorShown());
        QTRY_VERIFY_WITH_TIMEOUT(lineStartingWith(view(), "CLIP RECORDING "), kWaitMs);
        saveGrab(m_hosted->host, "video-recording.png");
        // The mark goes along to full screen and comes back.
        QTest::keyClick(&view(), Qt::Key_F11);
        // F11 reparents the indicator to the full-screen window, and Escape returns it to the
        // view, still shown.
        QCOMPARE(area().indicator().parentWidget(), static_cast<QWidget*>(area().fullScreenWindow()));
        QVERIFY(area().indicatorShown());
        QVERIFY(QTest::qWaitForWindowExposed(area().fullScreenWindow()));
        saveGrab(*area().fullScreenWindow(), "video-recording-full-screen.png");
        QTest::keyClick(area().fullScreenWindow(), Qt::Key_Escape);
        QCOMPARE(area().indicator().parentWidget(), static_cast<QWidget*>(&view()));
        QVERIFY(area().indicatorShown());
        const auto frames = view().framesShown();
        // Ten more frames are shown before stopping so the clip has content; the saved file must
        // exceed 1000 bytes.
        QTRY_VERIFY_WITH_TIMEOUT(view().framesShown() >= frames + 10, kWaitMs);
        QTest::keyClick(&view(), Qt::Key_R);
        QVERIFY(!area().indicatorShown());
        std::string line;
        QTRY_VERIFY_WITH_TIMEOUT(lineStartingWith(view(), "CLIP SAVED ", &line), kWaitMs);
        const auto path = clips() / line.substr(std::string("CLIP SAVED ").size());
        QVERIFY2(std::filesystem::file_size(path) > 1000, path.c_str());
    }

    void disconnectFinishesTheClip()
    {
        // Disconnecting while recording must save the clip and hide the indicator.
        QTest::keyClick(&view(), Qt::Key_R);
        QTRY_VERIFY_WITH_TIMEOUT(lineStartingWith(view(), "CLIP RECORDING "), kWaitMs);
        m_hosted->click(button::Disconnect);
        QTRY_VERIFY_WITH_TIMEOUT(lineStartingWith(view(), "CLIP SAVED "), kWaitMs);
        QVERIFY(!area().capture().recording());
        QVERIFY(!area().indicatorShown());
    }

    void doubleClickGoesFullScreenAndEscapeComesBack()
    {
        QWidget* surface = area().surface();
        // The surface's place in the view, compared again after coming back.
        const QRect placed = surface->geometry();
        // A double-click moves the surface into the full-screen window.
        QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(area().fullScreen());
        FullScreenVideo* full = area().fullScreenWindow();
        QCOMPARE(surface->window(), static_cast<QWidget*>(full));
        QVERIFY(QTest::qWaitForWindowExposed(full));
        // As large as the screen allows, in the proportions of the view's video area.
        QVERIFY(surface->width() == full->width() || surface->height() == full->height());
        // One side fills the window and the width-to-height ratio stays within 0.01 of the placed
        // one; for example, 720 by 480 (ratio 1.5) could become 1620 by 1080.
        QVERIFY(qAbs(double(surface->width()) / surface->height() - double(placed.width()) / placed.height()) < 0.01);
        QTRY_VERIFY(full->hasFocus());
        saveGrab(*full, "video-full-screen.png");
        // The keys work there as well: S still saves a snapshot.
        QTest::keyClick(full, Qt::Key_S);
        // The snapshot line is still reported on the view while the video is full screen.
        QVERIFY(lineStartingWith(view(), "SNAPSHOT SAVED "));
        QTest::keyClick(full, Qt::Key_Escape);
        QVERIFY(!area().fullScreen());
        // Escape returns the surface to the view with its old geometry and visible.
        QCOMPARE(surface->parentWidget(), static_cast<QWidget*>(&view()));
        QCOMPARE(surface->geometry(), placed);
        QVERIFY(surface->isVisible());
        // F11 toggles: sent to the view it enters full screen, and sent to the full-screen window
        // it leaves.
        QTest::keyClick(&view(), Qt::Key_F11);
        QVERIFY(area().fullScreen());
        QTest::keyClick(full, Qt::Key_F11);
        QVERIFY(!area().fullScreen());
    }

    void keysReachTheRecorderAsTheButtonsDo()
    {
        // A digit selects a camera: the recorder shows camera 2 alone.
        QTest::keyClick(&view(), Qt::Key_2);
        // Both division values reaching 1 are taken as the recorder showing that one camera.
        QTRY_VERIFY_WITH_TIMEOUT(view().session()->latestStatus().division[0] == 1
                                     && view().session()->latestStatus().division[1] == 1,
                                 kWaitMs);
        // Arrows are taken only in PTZ mode; there a held arrow moves the camera and the release stops it.
        const auto before = received(*m_simulator, 19);
        // Outside PTZ mode the arrow must send no type-19 packet.
        QTest::keyPress(&view(), Qt::Key_Left);
        QTest::keyRelease(&view(), Qt::Key_Left);
        // 300 ms gives any packet time to arrive before the count is compared.
        QTest::qWait(300);
        QCOMPARE(received(*m_simulator, 19), before);
        m_hosted->click(button::PtzMode);
        // The session must report mode 8 after the PTZ button before the arrow is tried again.
        QTRY_VERIFY_WITH_TIMEOUT(view().session()->lastMode() == 8, kWaitMs);
        QTest::keyPress(&view(), Qt::Key_Left);
        // In PTZ mode the press sends one type-19 packet and the release a second.
        QTRY_VERIFY_WITH_TIMEOUT(received(*m_simulator, 19) >= before + 1, kWaitMs);
        QTest::keyRelease(&view(), Qt::Key_Left);
        QTRY_VERIFY_WITH_TIMEOUT(received(*m_simulator, 19) >= before + 2, kWaitMs);
    }
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::VideoAreaTest)
#include "VideoAreaTest.moc"
