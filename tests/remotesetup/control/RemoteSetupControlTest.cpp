// The remote setup control: its properties, persistence, SetAddr and close
// request; its registration beside the viewer's; a host opening it by ProgID
// and sending the connect command.
#include "remotesetup/control/CVordel_RemoteSetupCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "platform/embedding/QtEmbeddedControl.h"
#include "viewer/host/HostOptions.h"
#include "viewer/host/HostWindow.h"
#include "viewer/host/SetupSmokeCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace vordel::remotesetup;
namespace embedding = platform::embedding;

namespace {

// Counts the host's close requests so a test can see that the Close button reached the site.
struct RecordingSite final : embedding::ControlSite {
    int closeRequests = 0;
    void closeRequested() override { ++closeRequests; }
};

// Reads a line edit of the control's setup window by object name; the control must already be
// created and the name must exist, since the lookup is used without a check.
QString editText(CVordel_RemoteSetupCtrl& control, const char* name)
{
    return control.setupWindow()->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

} // namespace

class RemoteSetupControlTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test: VORDEL_WINDOWS_DIR points at a fresh, empty temporary directory, so
    // no defaults file from the machine or an earlier test changes the first-run values; the
    // previous directory is dropped when this one replaces it.
    void init()
    {
        // Each test its own (empty) Windows directory: no defaults file.
        m_windowsDir = std::make_unique<QTemporaryDir>();
        ::setenv("VORDEL_WINDOWS_DIR", m_windowsDir->path().toLocal8Bit().constData(), 1);
    }

    // Traced from the rows: id 1 takes only text; id 2 takes a number or text made only of digits
    // ("8017" becomes 8017, "80x" is refused) but no boolean; ids 3 and 4 take text; id 9 takes
    // nothing.
    void propertiesTakeTheirKindsAndMarkTheControlModified_data()
    {
        QTest::addColumn<int>("dispId");
        QTest::addColumn<int>("kind");  // 0 text, 1 number, 2 boolean
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("number");
        QTest::addColumn<bool>("taken");
        QTest::newRow("address") << 1 << 0 << QStringLiteral("10.0.0.5") << 0u << true;
        QTest::newRow("port as a number") << 2 << 1 << QStringLiteral("") << 8016u << true;
        QTest::newRow("port as a numeric text") << 2 << 0 << QStringLiteral("8017") << 8017u << true;
        QTest::newRow("port as other text") << 2 << 0 << QStringLiteral("80x") << 0u << false;
        QTest::newRow("port as a boolean") << 2 << 2 << QStringLiteral("") << 0u << false;
        QTest::newRow("user") << 3 << 0 << QStringLiteral("admin") << 0u << true;
        QTest::newRow("password") << 4 << 0 << QStringLiteral("1234") << 0u << true;
        QTest::newRow("address as a number") << 1 << 1 << QStringLiteral("") << 5u << false;
        QTest::newRow("unknown member") << 9 << 0 << QStringLiteral("x") << 0u << false;
    }

    // A refused value must also leave the control unmodified, so `modified()` is compared with the
    // same expectation as the setter's result.
    void propertiesTakeTheirKindsAndMarkTheControlModified()
    {
        QFETCH(int, dispId);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(uint, number);
        QFETCH(bool, taken);
        CVordel_RemoteSetupCtrl control;
        embedding::DispValue value;
        if (kind == 0)
            value = text.toStdU16String();
        else if (kind == 1)
            value = static_cast<std::uint32_t>(number);
        else
            value = true;
        QCOMPARE(control.setProperty(dispId, value), taken);
        QCOMPARE(control.modified(), taken);
        if (!taken)
            return;
        const embedding::DispValue read = control.property(dispId);
        // The port reads back as a uint32_t even when the row set it as text, so the number column
        // holds 8017 for the "8017" row.
        if (dispId == embedding::kDispPortNumber)
            QCOMPARE(std::get<std::uint32_t>(read), static_cast<std::uint32_t>(number));
        else
            QCOMPARE(QString::fromStdU16String(std::get<std::u16string>(read)), text);
    }

    void persistenceUsesTheFourNamesAndThePortTextAtCreation()
    {
        CVordel_RemoteSetupCtrl control;
        embedding::PropertyBag bag{{"sURLorIP", u"dvr.example"}, {"sPortNum", u"8016"}, {"sUserID", u"ADMIN"}};
        control.exchangeProperties(bag, true);
        QCOMPARE(QString::fromStdU16String(control.address()), QStringLiteral("dvr.example"));
        QCOMPARE(QString::fromStdU16String(control.portText()), QStringLiteral("8016"));
        // Only the port's text is loaded; the number stays 0 until something sets it.
        QCOMPARE(control.portNumber(), 0u);  // the number is not persisted
        QVERIFY(control.password().empty());  // missing: left as it was

        QWidget host;
        RecordingSite site;
        QVERIFY(control.create(&host, &site));
        // A second create on the same control fails, so a control owns one widget.
        QVERIFY(!control.create(&host, &site));
        QCOMPARE(control.widget()->size(), QSize(1014, 510));
        QCOMPARE(editText(control, "Address218"), QStringLiteral("dvr.example"));
        QCOMPARE(editText(control, "Port219"), QStringLiteral("8016"));
        QCOMPARE(editText(control, "User220"), QStringLiteral("ADMIN"));

        embedding::PropertyBag saved;
        control.setProperty(embedding::kDispUserPwd, std::u16string(u"1234"));
        control.exchangeProperties(saved, false);
        // Saving writes all four names, including sUserPWD, which the loaded bag lacked, and the
        // port as the text it was loaded with.
        QCOMPARE(saved.size(), 4u);
        QCOMPARE(QString::fromStdU16String(saved.at("sPortNum")), QStringLiteral("8016"));
        QCOMPARE(QString::fromStdU16String(saved.at("sUserPWD")), QStringLiteral("1234"));
    }

    void setAddrFillsThePanelAndCloseAsksTheHost()
    {
        QWidget host;
        RecordingSite site;
        CVordel_RemoteSetupCtrl control;
        QVERIFY(control.create(&host, &site));
        host.show();
        // Nothing given, no defaults file: the first-run values.
        QCOMPARE(editText(control, "Port219"), QStringLiteral("50000"));
        QCOMPARE(editText(control, "User220"), QStringLiteral("admin"));

        // Overlong values show the panel's limits after SetAddr: of 120 address characters 60
        // appear, and of a 16-character password 10 appear.
        control.setProperty(embedding::kDispUrlOrIp, std::u16string(120, u'a'));
        control.setProperty(embedding::kDispPortNumber, std::uint32_t{65530});
        control.setProperty(embedding::kDispUserId, std::u16string(u"ADMIN"));
        control.setProperty(embedding::kDispUserPwd, std::u16string(u"0123456789ABCDEF"));
        QCOMPARE(std::get<bool>(control.invoke(embedding::kDispSetAddr)), true);
        QCOMPARE(editText(control, "Address218"), QString(60, QLatin1Char('a')));
        QCOMPARE(editText(control, "Port219"), QStringLiteral("65530"));
        QCOMPARE(editText(control, "User220"), QStringLiteral("ADMIN"));
        QCOMPARE(editText(control, "Password221"), QStringLiteral("0123456789"));
        // An unknown dispatch id gives an empty result (monostate) rather than a boolean.
        QVERIFY(std::holds_alternative<std::monostate>(control.invoke(-552)));

        QTest::mouseClick(control.setupWindow()->findChild<QPushButton*>(QStringLiteral("Close3004")), Qt::LeftButton);
        // QTRY_COMPARE polls, so the close request may reach the site after the click has
        // returned.
        QTRY_COMPARE(site.closeRequests, 1);
    }

    void bothControlsAreRegisteredAndAHostOpensTheSetupOne()
    {
        embedding::ControlRegistry registry;
        std::string error;
        // Each failed registration fills `error`, which becomes the assertion message; the viewer
        // library is registered only when the build defines its path.
        QVERIFY2(registry.registerLibrary(SETUP_CONTROL_LIBRARY, &error), error.c_str());
#ifdef VIEWER_CONTROL_LIBRARY
        QVERIFY2(registry.registerLibrary(VIEWER_CONTROL_LIBRARY, &error), error.c_str());
        QVERIFY(registry.findByProgId("VORDELNVSCLIENT.VordelZAZClientCtrl.1").has_value());
#endif
        const auto setup = registry.findByProgId(zazviewer::kSetupProgId);
        QVERIFY(setup.has_value());
        QCOMPARE(setup->classId, std::string(CVordel_RemoteSetupCtrl::kClassId));
        QVERIFY(registry.findByClassId("{8e2f4c71-3b6a-4d95-a1c8-7f0e9b2d6a43}").has_value());

        // `--setup` picks the setup control's ProgID; the result is a variant, and std::get throws
        // if parsing gave anything but HostOptions.
        const auto options = zazviewer::parseHostOptions({"--setup", "--connect"});
        QCOMPARE(std::get<zazviewer::HostOptions>(options).progId, std::string(CVordel_RemoteSetupCtrl::kProgId));

        zazviewer::HostWindow host;
        QVERIFY2(host.open(registry, setup->classId, &error), error.c_str());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(host.size(), QSize(1014, 510));
        QVERIFY(zazviewer::SetupSmokeCheck::hostsSetupWindow(host));

        // The connect command presses CONNECT: a port where nothing listens gives the connection error.
        embedding::EmbeddedControl& control = *host.control();
        QVERIFY(control.setProperty(embedding::kDispUrlOrIp, std::u16string(u"127.0.0.1")));
        QVERIFY(control.setProperty(embedding::kDispPortNumber, std::u16string(u"1")));
        QVERIFY(control.setProperty(embedding::kDispUserId, std::u16string(u"admin")));
        control.invoke(embedding::kDispSetAddr);
        QVERIFY(host.postConnect());
        QMessageBox* box = nullptr;
        // The connection attempt runs in the background, so the message box is awaited for up to
        // 15 seconds.
        QTRY_VERIFY_WITH_TIMEOUT((box = host.findChild<QMessageBox*>(QStringLiteral("SetupMessageBox"))) != nullptr,
                                 15000);
        // Compares the exact text the control shows for a failed connection.
        QCOMPARE(box->text(), QStringLiteral("Connetion Error"));
        host.closeControl();
    }

private:
    // Keeps the current test's Windows directory alive; each init replaces it.
    std::unique_ptr<QTemporaryDir> m_windowsDir;
};

QTEST_MAIN(RemoteSetupControlTest)
#include "RemoteSetupControlTest.moc"
