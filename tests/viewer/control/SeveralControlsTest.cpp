// Several viewer controls in one process, as a video wall holds them: they
// share the skin pack, the link library and the display library, and each
// keeps its own display surface and event folder. Creating and destroying
// them in any order leaves the others whole and, once all are gone, nothing
// behind.
#include "ControlTestSupport.h"

#include "linkapi/BLDAPI.h"
#include "tests/platform/TestUserFolders.h"
#include "tests/platform/ThreadCount.h"
#include "viewer/panels/MainKeyPanel.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace viewer::test {
namespace {

bool isDisplaySurface(const QObject* object)
{
    return qstrcmp(object->metaObject()->className(), "displaylib::DisplaySurface") == 0;
}

std::vector<QWidget*> displaySurfacesIn(const QWidget& parent)
{
    std::vector<QWidget*> surfaces;
    for (QWidget* child : parent.findChildren<QWidget*>()) {
        if (isDisplaySurface(child))
            surfaces.push_back(child);
    }
    return surfaces;
}

int displaySurfacesInProcess()
{
    const QWidgetList all = QApplication::allWidgets();
    return static_cast<int>(std::count_if(all.begin(), all.end(), isDisplaySurface));
}

QSize skinSize(std::uint32_t id)
{
    platform::Rect rect;
    BLDAPI_GetResourceRect(id, &rect);
    return QSize(rect.width(), rect.height());
}

} // namespace

// One step of a sequence: create or destroy control `index`.
struct Step {
    bool create;
    int index;
};

} // namespace viewer::test

Q_DECLARE_METATYPE(std::vector<viewer::test::Step>)

namespace viewer::test {

class SeveralControlsTest : public QObject {
    Q_OBJECT
private slots:
    // One control made and destroyed first: the sound system keeps threads of
    // its own for the rest of the process once a control has opened it, and
    // they are not the controls' to end.
    void initTestCase()
    {
        init();
        {
            CVordelZAZClientCtrl control;
            QVERIFY(control.create(m_host.get(), nullptr));
        }
        cleanup();
    }

    void init()
    {
        m_folders = std::make_unique<platform::test::TestUserFolders>();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1800, 700);
        m_host->show();
    }

    void cleanup()
    {
        m_controls.clear();
        m_host.reset();
        m_folders.reset();
    }

    void createAndDestroyInEveryOrder_data()
    {
        QTest::addColumn<std::vector<Step>>("steps");
        // Three controls made in turn, then destroyed in each of the six orders.
        std::vector<int> order{0, 1, 2};
        do {
            std::vector<Step> steps{{true, 0}, {true, 1}, {true, 2}};
            QString name = QStringLiteral("destroy");
            for (int index : order) {
                steps.push_back({false, index});
                name += QLatin1Char(' ') + QString::number(index);
            }
            QTest::newRow(name.toLatin1().constData()) << steps;
        } while (std::next_permutation(order.begin(), order.end()));
        // A control made while others come and go.
        QTest::newRow("interleaved") << std::vector<Step>{{true, 0}, {true, 1}, {false, 0}, {true, 2},
                                                          {false, 2}, {true, 0}, {false, 1}, {false, 0}};
    }

    void createAndDestroyInEveryOrder()
    {
        QFETCH(std::vector<Step>, steps);
        const int threadsBefore = platform::test::threadsOfThisProcess();
        for (const Step& step : steps) {
            if (step.create) {
                auto control = std::make_unique<CVordelZAZClientCtrl>();
                QVERIFY(control->create(m_host.get(), nullptr));
                control->widget()->move(step.index * 600, 0);
                m_controls[step.index] = std::move(control);
            } else {
                m_controls.erase(step.index);
            }
            checkLivingControls();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(displaySurfacesInProcess(), 0);
        QCOMPARE(BLDAPI_GetCompanyProductID(), 0u);  // the last control closed the skin pack
        QCOMPARE(platform::test::threadsOfThisProcess(), threadsBefore);
        const QDir cache(m_folders->cacheDir() + QStringLiteral("/VordelSearchEvent"));
        QCOMPARE(cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Every living control has its own display surface, reaches the skin pack
    // (its key panel takes the pack's size) and its own event folder.
    void checkLivingControls()
    {
        QCOMPARE(displaySurfacesInProcess(), static_cast<int>(m_controls.size()));
        const QSize panelSize = m_controls.empty() ? QSize() : skinSize(10002);
        QVERIFY(m_controls.empty() || !panelSize.isEmpty());
        for (auto& [index, control] : m_controls) {
            ZAZClientView* view = control->view();
            QVERIFY(view != nullptr);
            const std::vector<QWidget*> surfaces = displaySurfacesIn(*view);
            QCOMPARE(surfaces.size(), std::size_t{1});
            QCOMPARE(surfaces.front()->geometry().size(), skinSize(30105));
            view->createKeyPanel();
            QVERIFY(view->keyPanel() != nullptr);
            QCOMPARE(view->keyPanel()->size(), panelSize);
            view->destroyKeyPanel();
        }
        const QDir cache(m_folders->cacheDir() + QStringLiteral("/VordelSearchEvent"));
        QCOMPARE(cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), static_cast<qsizetype>(m_controls.size()));
    }

    std::unique_ptr<platform::test::TestUserFolders> m_folders;
    std::unique_ptr<QWidget> m_host;
    std::map<int, std::unique_ptr<CVordelZAZClientCtrl>> m_controls;
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::SeveralControlsTest)
#include "SeveralControlsTest.moc"
