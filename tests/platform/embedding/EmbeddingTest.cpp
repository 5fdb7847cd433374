/*
 * Tests the control-embedding layer against the sample library named by the SAMPLE_CONTROL_LIBRARY
 * macro. A ControlRegistry loads the library and finds its control by class id or prog id.
 * createControl then builds the control inside a host widget, with an optional ControlSite that
 * receives close requests. Property tests go through dispatch ids, and persistence goes through a
 * PropertyBag keyed by saved names.
 */
#include "platform/embedding/QtEmbeddedControl.h"

#include <QPushButton>
#include <QTest>

using namespace platform::embedding;

namespace {

// Counts closeRequested calls so the button click can be checked.
struct RecordingSite final : ControlSite {
    int closeRequests = 0;
    void closeRequested() override { ++closeRequests; }
};

// Must match the class id that the sample library reports.
const std::string kClassId = "{6A1B7C2D-0000-4000-8000-00000000C0DE}";

} // namespace

class EmbeddingTest : public QObject {
    Q_OBJECT
private slots:
    void registersALibraryByItsOwnIdentifiers()
    {
        ControlRegistry registry;
        std::string error;
        QVERIFY2(registry.registerLibrary(SAMPLE_CONTROL_LIBRARY, &error), error.c_str());
        const auto byProgId = registry.findByProgId("VORDELTEST.SampleCtrl.1");
        QVERIFY(byProgId.has_value());
        QCOMPARE(byProgId->classId, kClassId);
        // Class identifiers compare without regard to case.
        QVERIFY(registry.findByClassId("{6a1b7c2d-0000-4000-8000-00000000c0de}").has_value());
        QVERIFY(!registry.registerLibrary("/nonexistent/libNothing.so", &error));
        QVERIFY(!error.empty());
    }

    void createsByClassIdSetsPropertiesAndCarriesTheCloseRequest()
    {
        ControlRegistry registry;
        QVERIFY(registry.registerLibrary(SAMPLE_CONTROL_LIBRARY));
        QWidget host;
        RecordingSite site;
        auto control = createControl(registry, kClassId, &host, &site);
        QVERIFY(control);
        QCOMPARE(control->widget()->parentWidget(), &host);

        QVERIFY(control->setProperty(kDispUrlOrIp, std::u16string(u"127.0.0.1")));
        QVERIFY(control->setProperty(kDispPortNumber, std::u16string(u"50000")));
        // Only u16string values are accepted, so a numeric port is refused.
        QVERIFY(!control->setProperty(kDispPortNumber, std::uint32_t(50000)));
        // SetAddr answers false until URL, port and user id are all set, so it turns true only
        // once the user id is given.
        QCOMPARE(std::get<bool>(control->invoke(kDispSetAddr)), false);
        QVERIFY(control->setProperty(kDispUserId, std::u16string(u"admin")));
        QCOMPARE(std::get<bool>(control->invoke(kDispSetAddr)), true);

        // The sample's widget is a QPushButton whose click calls the site.
        QTest::mouseClick(static_cast<QPushButton*>(control->widget()), Qt::LeftButton);
        QCOMPARE(site.closeRequests, 1);
    }

    void unknownClassIsAnError()
    {
        ControlRegistry registry;
        QWidget host;
        std::string error;
        // A null site is allowed here; the unknown class id alone makes creation fail and fill in
        // the error text.
        QVERIFY(!createControl(registry, "{00000000-0000-0000-0000-000000000000}", &host, nullptr, &error));
        QVERIFY(!error.empty());
    }

    void propertiesPersistUnderTheirNames()
    {
        ControlRegistry registry;
        QVERIFY(registry.registerLibrary(SAMPLE_CONTROL_LIBRARY));
        QWidget host;
        auto first = createControl(registry, kClassId, &host, nullptr);
        first->setProperty(kDispUserPwd, std::u16string(u"1234"));
        PropertyBag bag;
        // Passing false saves into the bag; passing true, below, loads from it into a second
        // control.
        first->exchangeProperties(bag, false);
        QCOMPARE(bag.at("sUserPWD"), std::u16string(u"1234"));
        auto second = createControl(registry, kClassId, &host, nullptr);
        second->exchangeProperties(bag, true);
        QCOMPARE(std::get<std::u16string>(second->property(kDispUserPwd)), std::u16string(u"1234"));
    }
};

QTEST_MAIN(EmbeddingTest)
#include "EmbeddingTest.moc"
