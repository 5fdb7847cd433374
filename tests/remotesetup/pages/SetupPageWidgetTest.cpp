// The page window's share of the contract, with a small page built the way a
// real page is: its frame, UPDATE coming on for the operator's changes only,
// the result line, Enter pressing nothing, UPDATE off once the session ends.
#include "WorkerSession.h"

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::kBuzzerOffset;
using vordel::remotesetup::test::WorkerSession;

namespace {

using BuzzerLogic = MenuPageLogic<BuzzerPageData, &CWork::readBuzzer, &CWork::writeBuzzer>;

// One check box over the motion buzzer.
class MotionBuzzerPage final : public SetupPageWidget {
public:
    MotionBuzzerPage(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
        : SetupPageWidget(info, env, std::make_unique<BuzzerLogic>(env.session), parent),
          box(new QCheckBox(QStringLiteral("MOTION"), this))
    {
        box->setGeometry(40, 60, 200, 24);
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            logicAs<BuzzerLogic>().working().setBuzzer(BuzzerEvent::Motion, on ? 1 : 0);
            noteUserChange();
        });
    }

    QCheckBox* box;

protected:
    void showValues() override { box->setChecked(logicAs<BuzzerLogic>().working().buzzer(BuzzerEvent::Motion) != 0); }
};

} // namespace

class SetupPageWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void thePageFollowsTheContract()
    {
        WorkerSession session;
        SkinPackSetupSkin skin;
        session.logIn();
        const SetupPageEnv env{session, skin};
        MotionBuzzerPage page(setupPageInfo(SetupPageId::Buzzer), env, nullptr);
        page.show();

        QCOMPARE(page.size(), QSize(648, 402));
        QCOMPARE(page.groupBox()->title(), QStringLiteral("BUZZER SETUP"));
        QCOMPARE(page.updateButton()->objectName(), QStringLiteral("Update3109"));
        QCOMPARE(page.updateButton()->text(), QStringLiteral("UPDATE"));

        page.fill();  // shows motion on: the page's own change
        QVERIFY(page.box->isChecked());
        QVERIFY(!page.updateButton()->isEnabled());

        page.box->click();
        QVERIFY(page.updateButton()->isEnabled());
        page.updateButton()->setFocus();
        QTest::keyClick(page.updateButton(), Qt::Key_Return);
        QTest::keyClick(&page, Qt::Key_Enter);
        QVERIFY(session.script->writes.empty());

        QTest::mouseClick(page.updateButton(), Qt::LeftButton);
        QVERIFY(!page.updateButton()->isEnabled());
        QCOMPARE(session.script->writes.size(), std::size_t{1});
        QCOMPARE(session.script->writes[0].data[kBuzzerOffset + 3], std::uint8_t{0});
        QCOMPARE(page.resultLine()->text(), QStringLiteral("SENDING UPDATE..."));
        session.answer(1);
        QCOMPARE(page.resultLine()->text(), QStringLiteral("UPDATE COMPLETE"));

        // A write still waiting when the session ends never reads as complete.
        page.box->click();
        QTest::mouseClick(page.updateButton(), Qt::LeftButton);
        session.end();
        page.sessionEnded();
        QCOMPARE(page.resultLine()->text(), QStringLiteral("CONNECTION ENDED BEFORE THE DVR ANSWERED"));
        page.box->click();
        QVERIFY(!page.updateButton()->isEnabled());
    }
};

QTEST_MAIN(SetupPageWidgetTest)
#include "SetupPageWidgetTest.moc"
