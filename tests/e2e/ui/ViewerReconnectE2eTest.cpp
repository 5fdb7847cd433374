// Coming back after a drop, end to end: the hosted viewer shows a recorder's
// live video; the recorder goes away and comes back on the same port; the
// viewer counts down, tries again by itself and shows live video again.
// A grab of the countdown goes to $VORDEL_GRAB_DIR when it is set.
#include "tests/e2e/ui/HostedViewer.h"

#include <QListWidget>

namespace viewer::e2e {

namespace {

int countOf(QWidget& host, const QString& text)
{
    return static_cast<int>(statusItems(host).count(text));
}

bool countdownShown(QWidget& host, const QString& seconds)
{
    const QStringList items = statusItems(host);
    return !items.isEmpty() && items.last() == QStringLiteral("RECONNECTING IN %1 S").arg(seconds);
}

} // namespace

class ViewerReconnectE2eTest : public QObject {
    Q_OBJECT
private slots:
    void restartedRecorderIsShownAgainWithoutTheOperator()
    {
        PrivateFolders folders;
        auto simulator = std::make_unique<dvrsim::Simulator>(fourCameraRecorder());
        QVERIFY2(simulator->start(), simulator->lastError().c_str());
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video");
        const std::uint16_t port = simulator->port();

        HostedViewer viewer;
        viewer.openAndLogIn(*simulator);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(viewer.view->property("framesShown").toULongLong() >= 3, kLoginTimeoutMs);

        // The recorder goes away: "DISCONNECTED", then the first try a second later fails.
        simulator.reset();
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(viewer.host).contains(QStringLiteral("DISCONNECTED")), kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(countOf(viewer.host, QStringLiteral("CONNECTION FAILURE")) >= 1, kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(countdownShown(viewer.host, QStringLiteral("2")), 5000);
        const QByteArray folder = qgetenv("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            viewer.host.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/reconnect-countdown.png"));

        // Back on the same port: the next try logs in and the video comes back.
        dvrsim::SimulatorOptions options = fourCameraRecorder();
        options.port = port;
        simulator = std::make_unique<dvrsim::Simulator>(options);
        QVERIFY2(simulator->start(), simulator->lastError().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(countOf(viewer.host, QStringLiteral("LOGIN SUCCESS")) == 2, kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.view->property("framesShown").toULongLong() >= 3, kLoginTimeoutMs);
        QVERIFY(!statusItems(viewer.host).last().startsWith(QStringLiteral("RECONNECTING")));
        viewer.control.reset();
        simulator->stop();
    }
};

} // namespace viewer::e2e

QTEST_MAIN(viewer::e2e::ViewerReconnectE2eTest)
#include "ViewerReconnectE2eTest.moc"
