// The standalone host: its command line, opening the viewer control by class
// identifier, the connect command posted to the view, and closing when the
// control asks.
#include "linkapi/BLDAPI.h"
#include "viewer/host/HostOptions.h"
#include "viewer/host/HostWindow.h"
#include "viewer/host/SmokeCheck.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace zazviewer;

namespace {

constexpr const char* kViewerClassId = "{5D3C2B1A-7E4F-4A8B-9C6D-0F1E2D3C4B5A}";

// Splits a command line on spaces and drops empty parts, so "a  b" gives two arguments. Nothing is
// quoted, so no value can contain a space.
std::vector<std::string> split(const QString& line)
{
    std::vector<std::string> args;
    for (const QString& part : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        args.push_back(part.toStdString());
    return args;
}

} // namespace

class ZazViewerHostTest : public QObject {
    Q_OBJECT
private slots:
    // A flag that takes a value fills its optional field, --connect sets a flag, and --library
    // adds to a list. --help yields HostHelp in place of options.
    void parsesTheCommandLine()
    {
        const auto full = parseHostOptions(split(QStringLiteral(
            "--url 10.0.0.5 --port 8016 --user admin --password 1234 --connect --library /x/libA.so")));
        const auto* options = std::get_if<HostOptions>(&full);
        QVERIFY(options != nullptr);
        QCOMPARE(options->url.value(), std::string("10.0.0.5"));
        QCOMPARE(options->port.value(), std::string("8016"));
        QCOMPARE(options->user.value(), std::string("admin"));
        QCOMPARE(options->password.value(), std::string("1234"));
        QVERIFY(options->connect);
        QCOMPARE(options->libraries, std::vector<std::string>{"/x/libA.so"});
        QVERIFY(!options->smokeFile.has_value());

        const auto smoke = parseHostOptions(split(QStringLiteral("--smoke out.png --smoke-timeout 7")));
        QVERIFY(std::get_if<HostOptions>(&smoke) != nullptr);
        QCOMPARE(std::get<HostOptions>(smoke).smokeFile.value(), std::string("out.png"));
        QCOMPARE(std::get<HostOptions>(smoke).smokeTimeoutSec, 7);
        // --smoke alone is enough to turn connect on; the line has no --connect.
        QVERIFY(std::get<HostOptions>(smoke).connect);  // a smoke run connects

        QVERIFY(std::holds_alternative<HostHelp>(parseHostOptions(split(QStringLiteral("--help")))));
    }

    // Each row is a whole command line that must give HostUsageError, not options or help: an
    // unknown flag, a bare word, a flag with no value, and a smoke timeout that is zero or not a
    // number.
    void refusesBadArguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown") << "--frobnicate 1";
        QTest::newRow("stray word") << "hello";
        QTest::newRow("missing value") << "--url";
        QTest::newRow("zero timeout") << "--smoke a.png --smoke-timeout 0";
        QTest::newRow("text timeout") << "--smoke a.png --smoke-timeout soon";
    }

    void refusesBadArguments()
    {
        QFETCH(QString, line);
        QVERIFY(std::holds_alternative<HostUsageError>(parseHostOptions(split(line))));
    }

    // An all-black frame and a null image must both show no picture. A 20-pixel-wide strip down
    // all 48 rows, 960 of 3072 pixels or about 31%, is enough for showsPicture to report one.
    void picturesAreToldFromBlack()
    {
        QImage black(64, 48, QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(!SmokeCheck::showsPicture(black));
        QImage lit = black;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 20; ++x)
                lit.setPixel(x, y, qRgb(90, 140, 60));
        QVERIFY(SmokeCheck::showsPicture(lit));
        QVERIFY(!SmokeCheck::showsPicture(QImage()));
    }

    void opensTheViewerPostsConnectAndClosesWhenAsked()
    {
        // VORDEL_WINDOWS_DIR is set to a fresh temporary folder, replacing any inherited value,
        // before the registry and host exist. The folder is removed when windowsDir goes out of
        // scope.
        QTemporaryDir windowsDir;
        ::setenv("VORDEL_WINDOWS_DIR", windowsDir.path().toLocal8Bit().constData(), 1);
        platform::embedding::ControlRegistry registry;
        QVERIFY(registry.registerLibrary(VIEWER_CONTROL_LIBRARY));
        HostWindow host;
        std::string error;
        // A class identifier other than kViewerClassId must fail and fill error. The same host
        // must then open with the viewer's identifier.
        QVERIFY(!host.open(registry, "{00000000-0000-0000-0000-000000000000}", &error));
        QVERIFY(!error.empty());
        QVERIFY2(host.open(registry, kViewerClassId, &error), error.c_str());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(host.size(), QSize(HostWindow::kWidth, HostWindow::kHeight));
        QVERIFY(host.viewMessageWindow() != nullptr);

        // Empty fields: the connect command answers on the status list.
        QVERIFY(host.postConnect());
        // With no address or user entered, the posted connect command leaves exactly one entry on
        // the status list named StatusList205.
        auto* list = host.findChild<QListWidget*>(QStringLiteral("StatusList205"));
        QVERIFY(list != nullptr);
        QTRY_COMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("PLEASE INPUT IP AND USER ID"));

        // The close button: the control asks, the host closes afterwards.
        platform::Rect close;
        // The click point is the midpoint of resource 20008's left/right and top/bottom edges, in
        // the view's own coordinates.
        BLDAPI_GetResourceRect(20008, &close);
        auto* view = host.findChild<QWidget*>(QStringLiteral("ZAZClientView"));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint((close.left + close.right) / 2, (close.top + close.bottom) / 2));
        QTRY_COMPARE(host.closeRequests(), 1);
        QTRY_VERIFY(!host.isVisible());
        // closeControl releases the control, after which the host no longer exposes a view message
        // window.
        host.closeControl();
        QVERIFY(host.viewMessageWindow() == nullptr);
    }
};

QTEST_MAIN(ZazViewerHostTest)
#include "ZazViewerHostTest.moc"
