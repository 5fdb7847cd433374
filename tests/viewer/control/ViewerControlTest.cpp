// The viewer control: SetAddr, properties applied at creation, the settings
// file, persistence and the close request reaching the host.
#include "ControlTestSupport.h"

#include "platform/profile/PrivateProfile.h"
#include "viewer/session/ViewerSession.h"
#include "viewer/settings/ViewerSettingsFile.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>

#include <filesystem>

using namespace platform::embedding;

namespace viewer::test {
namespace {

// Converts to UTF-16, the form the view's fields and the control's string properties take.
std::u16string u16(const QString& text)
{
    return text.toStdU16String();
}

std::string displayTypeIn(const std::string& file)
{
    // Reads DISPLAY TYPE from the Connect Information section; "<missing>" comes back when the key
    // is absent, and 20 is the buffer size passed.
    return platform::GetPrivateProfileString("Connect Information", "DISPLAY TYPE", "<missing>", 20, file);
}

void writeSettings(const std::string& file, const char* displayType)
{
    // The file class writes the fields first, and the display type is then overwritten with the
    // raw text the test wants.
    ViewerConnectionFields fields{u"10.1.2.3", u"7000", u"operator", u"secret", true};
    QVERIFY(ViewerSettingsFile(file).save(fields));
    QVERIFY(platform::WritePrivateProfileString("Connect Information", "DISPLAY TYPE", displayType, file));
}

} // namespace

class ViewerControlTest : public QObject {
    Q_OBJECT
private slots:
    void setAddr_data()
    {
        // Rows give all four values or leave one of address, port or user empty; an empty password
        // is still accepted.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all four") << "192.168.0.9" << "8016" << "admin" << "1234" << true;
        QTest::newRow("empty password empties the field") << "dvr.example" << "8016" << "admin" << "" << true;
        QTest::newRow("empty address") << "" << "8016" << "admin" << "1234" << false;
        QTest::newRow("empty port") << "192.168.0.9" << "" << "admin" << "1234" << false;
        QTest::newRow("empty user") << "192.168.0.9" << "8016" << "" << "1234" << false;
    }

    void setAddr()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        HostedControl hosted;
        QVERIFY(hosted.create());
        // Old values go into all four fields so that a refused SetAddr can be seen leaving them
        // unchanged.
        const std::array<std::pair<ViewField, QString>, 4> before{{{ViewField::Address, QStringLiteral("old.host")},
                                                                   {ViewField::Port, QStringLiteral("1111")},
                                                                   {ViewField::User, QStringLiteral("olduser")},
                                                                   {ViewField::Password, QStringLiteral("oldpw")}}};
        for (const auto& [id, text] : before)
            hosted.view().setFieldText(id, u16(text));

        EmbeddedControl& control = *hosted.control;
        // Each setter accepts even an empty string; only SetAddr judges the four together.
        QVERIFY(control.setProperty(kDispUrlOrIp, u16(address)));
        QVERIFY(control.setProperty(kDispPortNumber, u16(port)));
        QVERIFY(control.setProperty(kDispUserId, u16(user)));
        QVERIFY(control.setProperty(kDispUserPwd, u16(password)));
        // SetAddr answers with a bool in the variant that tells whether the values were taken.
        QCOMPARE(std::get<bool>(control.invoke(kDispSetAddr)), accepted);

        if (accepted) {
            QCOMPARE(hosted.field(ViewField::Address), address);
            QCOMPARE(hosted.field(ViewField::Port), port);
            QCOMPARE(hosted.field(ViewField::User), user);
            QCOMPARE(hosted.field(ViewField::Password), password);
        } else {
            for (const auto& [id, text] : before)
                QCOMPARE(hosted.field(id), text);
        }
        // SetAddr never connects.
        QCOMPARE(hosted.view().session()->state(), SessionState::Disconnected);
    }

    void propertiesAndPersistence()
    {
        // Used without create(): properties and the bag work on a control that has no view.
        CVordelZAZClientCtrl control;
        QVERIFY(control.setProperty(kDispUrlOrIp, std::u16string(u"a")));
        QVERIFY(control.setProperty(kDispPortNumber, std::u16string(u"8016")));
        // Properties are typed, so the port id with a number is refused, as is the unknown id 6;
        // invoking the unknown method 42 gives an empty variant.
        QVERIFY(!control.setProperty(kDispPortNumber, std::uint32_t{8016}));  // the port is a string
        QVERIFY(!control.setProperty(6, std::u16string(u"x")));
        QVERIFY(std::holds_alternative<std::monostate>(control.invoke(42)));
        QCOMPARE(std::get<std::u16string>(control.property(kDispPortNumber)), std::u16string(u"8016"));

        PropertyBag bag;
        // false saves into the bag: four entries under their property names, with the unset user
        // saved as an empty string.
        control.exchangeProperties(bag, false);
        QCOMPARE(bag.size(), std::size_t{4});
        QCOMPARE(bag["sURLorIP"], std::u16string(u"a"));
        QCOMPARE(bag["sPortNum"], std::u16string(u"8016"));
        QCOMPARE(bag["sUserID"], std::u16string());

        CVordelZAZClientCtrl loaded;
        PropertyBag in{{"sURLorIP", u"h"}, {"sUserID", u"u"}, {"sUserPWD", u"p"}};
        // true loads: names in the bag are applied, and the absent sPortNum leaves the port empty.
        loaded.exchangeProperties(in, true);
        QCOMPARE(std::get<std::u16string>(loaded.property(kDispUserId)), std::u16string(u"u"));
        QCOMPARE(std::get<std::u16string>(loaded.property(kDispUserPwd)), std::u16string(u"p"));
        QCOMPARE(std::get<std::u16string>(loaded.property(kDispPortNumber)), std::u16string());
    }

    // Creation applies the properties after the settings file.
    void propertiesSetBeforeCreationWinOverTheSettingsFile()
    {
        HostedControl hosted;
        writeSettings(hosted.settingsPath(), "NTSC");
        hosted.control->setProperty(kDispUrlOrIp, std::u16string(u"127.0.0.1"));
        hosted.control->setProperty(kDispPortNumber, std::u16string(u"50000"));
        hosted.control->setProperty(kDispUserId, std::u16string(u"admin"));
        hosted.control->setProperty(kDispUserPwd, std::u16string(u"1234"));
        QVERIFY(hosted.create());
        QCOMPARE(hosted.field(ViewField::Address), QStringLiteral("127.0.0.1"));
        QCOMPARE(hosted.field(ViewField::Port), QStringLiteral("50000"));
        QCOMPARE(hosted.field(ViewField::User), QStringLiteral("admin"));
        QCOMPARE(hosted.field(ViewField::Password), QStringLiteral("1234"));
    }

    void settingsFileFillsTheFieldsWhenNoPropertiesAreSet()
    {
        HostedControl hosted;
        writeSettings(hosted.settingsPath(), "NTSC");
        QVERIFY(hosted.create());
        QCOMPARE(hosted.field(ViewField::Address), QStringLiteral("10.1.2.3"));
        QCOMPARE(hosted.field(ViewField::Port), QStringLiteral("7000"));
        QCOMPARE(hosted.field(ViewField::User), QStringLiteral("operator"));
        QCOMPARE(hosted.field(ViewField::Password), QStringLiteral("secret"));
        // "NTSC" in the file selects the NTSC display.
        QVERIFY(hosted.view().displayNtsc());
    }

    void noSettingsFileGivesEmptyFieldsAndNtsc()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        for (ViewField id : {ViewField::Address, ViewField::Port, ViewField::User, ViewField::Password})
            QVERIFY(hosted.field(id).isEmpty());
        // With no file the display still defaults to NTSC, and creating the control writes no
        // file.
        QVERIFY(hosted.view().displayNtsc());
        QVERIFY(!std::filesystem::exists(hosted.settingsPath()));
    }

    void fieldLimitsAndPasswordEcho()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        // Each field is given 200 characters and keeps only its limit: 100, 5, 50 and 20.
        const std::array<std::pair<ViewField, int>, 4> limits{
            {{ViewField::Address, 100}, {ViewField::Port, 5}, {ViewField::User, 50}, {ViewField::Password, 20}}};
        for (const auto& [id, limit] : limits) {
            hosted.view().setFieldText(id, std::u16string(200, u'9'));
            QCOMPARE(hosted.field(id).size(), limit);
        }
        // The password field echoes masked, and the PTZ channel starts at 1.
        QCOMPARE(hosted.view().fieldWidget(ViewField::Password)->echoMode(), QLineEdit::Password);
        QCOMPARE(hosted.view().ptzChannel(), 1);
    }

    // The settings file is written when the link accepts the attempt (an
    // unused loopback port: the failure comes later), with the display type
    // as read: "ntsc" is not "NTSC", so it goes back as "PAL".
    void settingsWrittenWhenTheLinkAcceptsTheAttempt_data()
    {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("writtenType");
        QTest::newRow("NTSC") << "NTSC" << "NTSC";
        QTest::newRow("other case") << "ntsc" << "PAL";
        QTest::newRow("PAL") << "PAL" << "PAL";
    }

    void settingsWrittenWhenTheLinkAcceptsTheAttempt()
    {
        QFETCH(QString, storedType);
        QFETCH(QString, writtenType);
        HostedControl hosted;
        // The stored type is written into the file verbatim before creation.
        writeSettings(hosted.settingsPath(), storedType.toLatin1().constData());
        QVERIFY(hosted.create());
        // Only the exact text "NTSC" selects NTSC.
        QCOMPARE(hosted.view().displayNtsc(), storedType == QStringLiteral("NTSC"));
        hosted.view().setFieldText(ViewField::Address, u"127.0.0.1");
        // Port 1 on loopback: the link accepts the attempt and fails only later, so the file is
        // written while the state is Connecting.
        hosted.view().setFieldText(ViewField::Port, u"1");
        hosted.view().setFieldText(ViewField::User, u"newuser");
        hosted.click(button::Connect);
        QTRY_VERIFY(hosted.statusContains("PLEASE WAIT..."));
        QCOMPARE(hosted.view().session()->state(), SessionState::Connecting);
        const ViewerConnectionFields saved = ViewerSettingsFile(hosted.settingsPath()).load();
        QCOMPARE(saved.address, std::u16string(u"127.0.0.1"));
        QCOMPARE(saved.port, std::u16string(u"1"));
        QCOMPARE(saved.userId, std::u16string(u"newuser"));
        // The password was not typed in the view, so the value from the file, "secret", is what
        // gets saved.
        QCOMPARE(saved.password, std::u16string(u"secret"));
        QCOMPARE(QString::fromStdString(displayTypeIn(hosted.settingsPath())), writtenType);
    }

    void settingsNotWrittenWhenTheLinkRefusesAtOnce()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        hosted.view().setFieldText(ViewField::Address, u"127.0.0.1");
        hosted.view().setFieldText(ViewField::Port, u"0");  // the link refuses port 0 at once
        hosted.view().setFieldText(ViewField::User, u"admin");
        hosted.click(button::Connect);
        // The waiting line appears even though this attempt is refused at once.
        QTRY_VERIFY(hosted.statusContains("PLEASE WAIT..."));
        // Refused at once, the session returns to Disconnected and no settings file is written.
        QCOMPARE(hosted.view().session()->state(), SessionState::Disconnected);
        QVERIFY(!std::filesystem::exists(hosted.settingsPath()));
        // Still the disconnected buttons: connect enabled, disconnect disabled.
        QVERIFY(hosted.view().button(button::Connect)->enabled());
        QVERIFY(!hosted.view().button(button::Disconnect)->enabled());
    }

    void closeButtonReachesTheHostLater()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        // The close request reaches the site later, hence the timed compare.
        hosted.click(button::Close);
        QTRY_COMPARE(hosted.site.closeRequests, 1);
        // The control forgot its view; its window still exists until the host destroys it.
        QVERIFY(hosted.control->view() == nullptr);
        QVERIFY(hosted.control->widget() != nullptr);
    }

    void aboutBoxNamesTheControlAndItsVersion()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        QString shown;
        // The zero timer runs once the about box's modal loop is running; it reads the text and
        // accepts the box, so invoke can return.
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        QCOMPARE(std::get<bool>(hosted.control->invoke(kDispAboutBox)), true);
        QVERIFY2(shown.contains(QStringLiteral("VordelZAZClient")) && shown.contains(QStringLiteral("Version 1.0")),
                 qPrintable(shown));
    }

    void controlAndViewSizesComeFromTheSkinPack()
    {
        HostedControl hosted;
        QVERIFY(hosted.create());
        // Skin entry 10001 gives the control's size as right by bottom.
        const platform::Rect size = hosted.view().layoutRect(10001);
        QVERIFY(size.right > 0 && size.bottom > 0);
        QCOMPARE(hosted.control->widget()->size(), QSize(size.right, size.bottom));
        // The view is 4 pixels larger each way than the control; for example, a right of 800 gives
        // a view 804 wide.
        QCOMPARE(hosted.view().geometry(), QRect(0, 0, size.right + 4, size.bottom + 4));
        // The control's widget sits directly in the host.
        QCOMPARE(hosted.control->widget()->parentWidget(), &hosted.host);
    }
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::ViewerControlTest)
#include "ViewerControlTest.moc"
