// The video wall with the real viewer control against recorder simulators
// in this process, on the offscreen platform: every cell shows live video, a
// lost recorder shows in its own cell only, a double-click shows a cell alone,
// and live cells close in any order while the others stay live.
#include "dvrsim/Simulator.h"
#include "linkapi/BLDAPI.h"
#include "wall/ui/WallSmoke.h"
#include "wall/ui/WallWindow.h"
#include "tests/platform/TestUserFolders.h"
#include "tests/platform/ThreadCount.h"

#include "common/ControlIds.h"
#include "viewer/host/SmokeCheck.h"

#include <QGraphicsProxyWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

using namespace vordel::wall;

namespace {

constexpr int kLiveTimeoutMs = 20000;
constexpr int kComeBackTimeoutMs = 40000;  // the viewer's back-off: 1, 2, 4, 8, 16 s
constexpr std::uint32_t kCloseKey = 20008;
constexpr std::uint32_t kKeysKey = 20012;

// A 4-camera recorder at 10 frames per second, on `port` (0: one the system picks).
std::unique_ptr<dvrsim::Simulator> startRecorder(std::uint16_t port = 0)
{
    dvrsim::SimulatorOptions options;
    options.port = port;
    options.channels = 4;
    options.frameRate = 10;
    auto simulator = std::make_unique<dvrsim::Simulator>(options);
    return simulator->start() ? std::move(simulator) : nullptr;
}

vordel::launcher::SiteRecord siteFor(const dvrsim::Simulator& simulator)
{
    vordel::launcher::SiteRecord site;
    site.address = u"127.0.0.1";
    site.port = simulator.port();
    site.userId = u"admin";
    site.password = u"1234";
    return site;
}

// Saves a picture of the wall when VORDEL_WALL_GRABS names a folder.
void keepGrab(QWidget& wall, const char* name)
{
    if (const char* folder = std::getenv("VORDEL_WALL_GRABS"))
        wall.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

class WallWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");
        std::string error;
        QVERIFY2(m_controls.registerLibrary(VIEWER_CONTROL_LIBRARY, &error), error.c_str());
        for (int i = 0; i < 4; ++i) {
            m_recorders.push_back(startRecorder());
            QVERIFY(m_recorders.back() != nullptr);
        }
    }

    // Every test gets its own settings folder and event cache.
    void init() { m_folders = std::make_unique<platform::test::TestUserFolders>(); }

    void cleanup()
    {
        m_wall.reset();
        m_folders.reset();
    }

    void fourRecordersLiveThenOneLostAndBackLeavesTheOthersLive()
    {
        openWall({0, 1, 2, 3}, LayoutKind::TwoByTwo);
        QTRY_VERIFY_WITH_TIMEOUT(notLive().isEmpty(), kLiveTimeoutMs);
        keepGrab(*m_wall, "wall-2x2-live.png");

        const std::uint16_t port = m_recorders[1]->port();
        m_recorders[1].reset();  // the second recorder goes away
        QTRY_COMPARE_WITH_TIMEOUT(m_wall->cell(1).state(), CellState::Lost, kLiveTimeoutMs);
        const auto before = framesOf({0, 2, 3});
        QTRY_VERIFY_WITH_TIMEOUT(allAdvanced({0, 2, 3}, before), kLiveTimeoutMs);
        QCOMPARE(notLive(), QStringList{QStringLiteral("2 (RECORDER LOST)")});
        keepGrab(*m_wall, "wall-one-lost.png");

        // The recorder comes back on its port: the cell's viewer reconnects by
        // itself (its back-off waits at most 8 s by now) and shows live video.
        m_recorders[1] = startRecorder(port);
        QVERIFY(m_recorders[1] != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(m_wall->cell(1).state(), CellState::Live, kComeBackTimeoutMs);
        const auto again = framesOf({0, 1, 2, 3});
        QTRY_VERIFY_WITH_TIMEOUT(allAdvanced({0, 1, 2, 3}, again), kLiveTimeoutMs);
        keepGrab(*m_wall, "wall-back-live.png");
        QTRY_COMPARE_WITH_TIMEOUT(notLive(), QStringList(), kLiveTimeoutMs);
    }

    void doubleClickShowsACellAloneAndAgainTheGrid()
    {
        openWall({0, 1, 2, 3}, LayoutKind::TwoByTwo);
        QTRY_VERIFY_WITH_TIMEOUT(notLive().isEmpty(), kLiveTimeoutMs);
        const QRectF gridRect = m_wall->cell(2).controlRect();

        // On the caption bar, and over the viewer's video (which has seen the first click).
        const QPoint caption = m_wall->cell(2).area().topLeft().toPoint() + QPoint(40, 10);
        QTest::mouseDClick(m_wall->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(m_wall->aloneCell(), 2);
        // Alone, the viewer fits the whole window: here at its full size.
        QCOMPARE(m_wall->cell(2).controlRect().size(), QSizeF(m_wall->cell(2).controlWidget()->size()));
        QVERIFY(gridRect.width() < m_wall->cell(2).controlWidget()->width() * 0.8);
        QCOMPARE(m_wall->cellAt(caption), 2);
        QTRY_VERIFY_WITH_TIMEOUT(notLive().isEmpty(), kLiveTimeoutMs);  // shown alone, live, the others still live
        keepGrab(*m_wall, "wall-cell-alone.png");

        const QPoint video = m_wall->cell(2).videoRect().center().toPoint();
        QTest::mouseDClick(m_wall->viewport(), Qt::LeftButton, {}, video);
        QCOMPARE(m_wall->aloneCell(), -1);
        QCOMPARE(m_wall->cell(2).controlRect(), gridRect);
        QCOMPARE(m_wall->cell(2).state(), CellState::Live);

        QTest::keyClick(m_wall.get(), Qt::Key_F11);
        QVERIFY(m_wall->isFullScreen());
        QTest::keyClick(m_wall.get(), Qt::Key_F11);
        QVERIFY(!m_wall->isFullScreen());
    }

    // A site whose port a host may not hand over opens unconnected; a
    // recorder that does not answer fails; neither disturbs a live cell.
    void cellsThatCannotConnectSayWhy()
    {
        std::uint16_t silentPort = 0;
        {
            auto gone = startRecorder();
            QVERIFY(gone != nullptr);
            silentPort = gone->port();
        }
        vordel::launcher::SiteRecord unusable = siteFor(*m_recorders[0]);
        unusable.port = 65531;
        vordel::launcher::SiteRecord silent = siteFor(*m_recorders[0]);
        silent.port = silentPort;
        openWallOn({siteFor(*m_recorders[0]), unusable, silent}, LayoutKind::Auto);
        QTRY_COMPARE_WITH_TIMEOUT(m_wall->cell(2).state(), CellState::Failed, kLiveTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(notLive(), (QStringList{QStringLiteral("2 (NOT CONNECTED)"),
                                                          QStringLiteral("3 (CONNECTION FAILED)")}),
                                  kLiveTimeoutMs);
        keepGrab(*m_wall, "wall-cannot-connect.png");
    }

    // The viewer's own windows open inside its cell, and follow it between
    // the cell alone and the grid.
    void keyPanelOpensInsideItsCell()
    {
        openWall({0, 1, 2, 3}, LayoutKind::TwoByTwo);
        QTRY_VERIFY_WITH_TIMEOUT(notLive().isEmpty(), kLiveTimeoutMs);
        WallCell& cell = m_wall->cell(1);
        m_wall->toggleAlone(1);
        clickKey(1, kKeysKey);
        QWidget* panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = cell.controlWidget()->findChild<QWidget*>(QStringLiteral("MainKeyPanel")))
                                     && panel->isVisible(),
                                 5000);
        QVERIFY(panel->graphicsProxyWidget() != nullptr);
        QVERIFY(cell.area().contains(panel->graphicsProxyWidget()->sceneBoundingRect()));
        keepGrab(*m_wall, "wall-keys-alone.png");

        m_wall->toggleAlone(1);
        const QRectF inGrid = panel->graphicsProxyWidget()->sceneBoundingRect();
        QVERIFY2(cell.area().contains(inGrid), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(inGrid.x()).arg(inGrid.y())
                                                              .arg(inGrid.width()).arg(inGrid.height())));
        QVERIFY(inGrid.width() < panel->width());  // scaled with its viewer
        keepGrab(*m_wall, "wall-keys-grid.png");
    }

    // Three live cells closed by their viewers' close keys in each order:
    // each close ends its recorder's session; the cells left stay live.
    void closingLiveCellsInEveryOrderLeavesTheOthersLive()
    {
        std::vector<int> order{0, 1, 2};
        const int threadsBefore = platform::test::threadsOfThisProcess();
        do {
            openWall({0, 1, 2}, LayoutKind::Auto);
            QTRY_VERIFY_WITH_TIMEOUT(notLive().isEmpty(), kLiveTimeoutMs);
            std::vector<int> open{0, 1, 2};
            for (const int index : order) {
                clickKey(index, kCloseKey);
                QTRY_COMPARE_WITH_TIMEOUT(m_wall->cell(std::size_t(index)).state(), CellState::Closed, 5000);
                QTRY_COMPARE_WITH_TIMEOUT(m_recorders[std::size_t(index)]->connectionCount(), std::size_t{0}, 5000);
                open.erase(std::find(open.begin(), open.end(), index));
                const auto before = framesOf(open);
                QTRY_VERIFY_WITH_TIMEOUT(allAdvanced(open, before), kLiveTimeoutMs);
            }
            m_wall.reset();
            // Every viewer's threads (link, workers, watchdog) ended with it.
            QTRY_COMPARE_WITH_TIMEOUT(platform::test::threadsOfThisProcess(), threadsBefore, 5000);
        } while (std::next_permutation(order.begin(), order.end()));
        for (std::size_t i = 0; i < 3; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(m_recorders[i]->connectionCount(), std::size_t{0}, 5000);
    }

private:
    void openWall(const std::vector<int>& recorders, LayoutKind layout)
    {
        std::vector<vordel::launcher::SiteRecord> list;
        for (const int index : recorders)
            list.push_back(siteFor(*m_recorders[std::size_t(index)]));
        openWallOn(list, layout);
    }

    void openWallOn(const std::vector<vordel::launcher::SiteRecord>& list, LayoutKind layout)
    {
        WallOptions options;
        options.layout = layout;
        m_wall = std::make_unique<WallWindow>(planWall(options, {}, "/sites.ini", list));
        m_wall->resize(1500, 1000);
        m_wall->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
        QCOMPARE(m_wall->openCells(m_controls, std::string(vordel::controls::kViewerClassId)),
                 std::vector<std::string>{});
    }

    QStringList notLive() const
    {
        WallSmoke smoke(*m_wall, QString(), 1);
        return smoke.cellsNotLive();
    }

    std::vector<qulonglong> framesOf(const std::vector<int>& cells) const
    {
        std::vector<qulonglong> frames;
        for (const int index : cells)
            frames.push_back(m_wall->cell(std::size_t(index)).framesShown());
        return frames;
    }

    bool allAdvanced(const std::vector<int>& cells, const std::vector<qulonglong>& before) const
    {
        const std::vector<qulonglong> now = framesOf(cells);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (m_wall->cell(std::size_t(cells[i])).state() != CellState::Live || now[i] < before[i] + 5)
                return false;
        }
        return true;
    }

    // Clicks one of the viewer's own keys in cell `index`.
    void clickKey(int index, std::uint32_t id)
    {
        platform::Rect key;
        BLDAPI_GetResourceRect(id, &key);
        const QPoint centre((key.left + key.right) / 2, (key.top + key.bottom) / 2);
        const QPoint point = m_wall->mapFromScene(m_wall->cell(std::size_t(index)).toScene(centre));
        QTest::mouseClick(m_wall->viewport(), Qt::LeftButton, {}, point);
    }

    platform::embedding::ControlRegistry m_controls;
    std::vector<std::unique_ptr<dvrsim::Simulator>> m_recorders;
    std::unique_ptr<platform::test::TestUserFolders> m_folders;
    std::unique_ptr<WallWindow> m_wall;
};

QTEST_MAIN(WallWindowTest)
#include "WallWindowTest.moc"
