// A page whose section did not arrive whole while the session is logged in
// (offscreen, over a scripted link): it shows its frame and says so instead
// of zeros, offers no UPDATE, and shows its controls again when a later menu
// brings the section whole.
#include "WorkerSession.h"

#include "remotesetup/pages/SetupPageTable.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::WorkerSession;

Q_DECLARE_METATYPE(vordel::remotesetup::SetupPageId)

namespace {

// The page's own controls: every direct child but its frame, UPDATE and result line.
QList<QWidget*> controlsOf(SetupPageWidget& page)
{
    QList<QWidget*> controls;
    for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != page.groupBox() && child != page.updateButton() && child != page.resultLine())
            controls << child;
    }
    return controls;
}

int shownCount(const QList<QWidget*>& controls)
{
    int shown = 0;
    for (const QWidget* control : controls)
        shown += control->isVisible() ? 1 : 0;
    return shown;
}

} // namespace

class PagesWithoutDataTest : public QObject {
    Q_OBJECT
private slots:
    void aPageWithoutItsSectionSaysSo_data()
    {
        QTest::addColumn<SetupPageId>("id");
        QTest::addColumn<uint>("section");
        QTest::addColumn<int>("hiddenByThePage");  // rows the page itself hides (no relay on type 2)
        QTest::newRow("camera") << SetupPageId::Camera << uint{SECTION_CHANNEL_SETUP} << 0;
        QTest::newRow("alarm") << SetupPageId::Alarm << uint{SECTION_CHANNEL_SETUP} << 2;
        QTest::newRow("buzzer") << SetupPageId::Buzzer << uint{SECTION_SYSTEM} << 0;
        QTest::newRow("event popup") << SetupPageId::EventPopup << uint{SECTION_CHANNEL_SETUP} << 0;
    }

    void aPageWithoutItsSectionSaysSo()
    {
        QFETCH(SetupPageId, id);
        QFETCH(uint, section);
        QFETCH(int, hiddenByThePage);
        SkinPackSetupSkin skin;
        WorkerSession session;
        session.script->readLengthBySection[section] = 100;  // arrives short
        session.logIn();
        QVERIFY(session.loggedInWorker() != nullptr);
        const SetupPageEnv env{session, skin};
        std::unique_ptr<SetupPageWidget> page(createSetupPage(id, env, nullptr));
        page->show();
        page->fill();

        const QList<QWidget*> controls = controlsOf(*page);
        QVERIFY(controls.size() >= 4);
        QCOMPARE(shownCount(controls), 0);
        QVERIFY(page->groupBox()->isVisible());
        QCOMPARE(page->resultLine()->text(), QStringLiteral("NO DATA FROM THE DVR FOR THIS PAGE"));
        QVERIFY(!page->updateButton()->isEnabled());
        const QString folder = qEnvironmentVariable("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            page->grab().save(folder + QStringLiteral("/no-data-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

        // The next menu brings the section whole: the controls the page shows come back.
        session.end();
        page->sessionEnded();
        session.script->readLengthBySection.clear();
        session.script->window = nullptr;
        session.logIn();
        page->fill();
        QCOMPARE(page->resultLine()->text(), QString());
        QCOMPARE(shownCount(controls), controls.size() - hiddenByThePage);
    }
};

QTEST_MAIN(PagesWithoutDataTest)
#include "PagesWithoutDataTest.moc"
