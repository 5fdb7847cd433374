#pragma once

// The viewer control loaded from libVordelZAZClient.so by class identifier, as
// a host does, for the end-to-end tests that drive it with the mouse.
#include "dvrsim/Simulator.h"
#include "linkapi/BLDAPI.h"
#include "platform/embedding/QtEmbeddedControl.h"
#include "tests/platform/TestUserFolders.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

namespace viewer::e2e {

using namespace platform::embedding;

constexpr const char* kViewerClassId = "{5D3C2B1A-7E4F-4A8B-9C6D-0F1E2D3C4B5A}";
constexpr int kLoginTimeoutMs = 15000;

struct RecordingSite final : ControlSite {
    int closeRequests = 0;
    void closeRequested() override { ++closeRequests; }
};

inline QPoint centreOf(std::uint32_t id)
{
    platform::Rect rect;
    BLDAPI_GetResourceRect(id, &rect);
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

inline QStringList statusItems(QWidget& host)
{
    QStringList items;
    if (const auto* list = host.findChild<QListWidget*>(QStringLiteral("StatusList205"))) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    }
    return items;
}

// A 4-camera recorder at 15 frames per second on a port the system picks.
inline dvrsim::SimulatorOptions fourCameraRecorder()
{
    dvrsim::SimulatorOptions options;
    options.port = 0;
    options.channels = 4;
    options.frameRate = 15;
    return options;
}

// The viewer control in an 880 x 660 host, its fields set for `simulator`'s
// administrator account.
struct HostedViewer {
    ControlRegistry registry;
    QWidget host;
    RecordingSite site;
    std::unique_ptr<EmbeddedControl> control;
    QWidget* view = nullptr;

    // Creates the control; failures are recorded in the running test.
    void open(const dvrsim::Simulator& simulator)
    {
        std::string error;
        QVERIFY2(registry.registerLibrary(VIEWER_CONTROL_LIBRARY, &error), error.c_str());
        host.resize(880, 660);
        control = createControl(registry, kViewerClassId, &host, &site, &error);
        QVERIFY2(control != nullptr, error.c_str());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        control->setProperty(kDispUrlOrIp, std::u16string(u"127.0.0.1"));
        control->setProperty(kDispPortNumber, QString::number(simulator.port()).toStdU16String());
        control->setProperty(kDispUserId, std::u16string(u"admin"));
        control->setProperty(kDispUserPwd, std::u16string(u"1234"));
        QCOMPARE(std::get<bool>(control->invoke(kDispSetAddr)), true);
        view = host.findChild<QWidget*>(QStringLiteral("ZAZClientView"));
        QVERIFY(view != nullptr);
    }

    // Presses CONNECT and waits for "LOGIN SUCCESS".
    void logIn()
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(20000));
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(host).contains(QStringLiteral("LOGIN SUCCESS")), kLoginTimeoutMs);
    }

    void openAndLogIn(const dvrsim::Simulator& simulator)
    {
        open(simulator);
        if (!QTest::currentTestFailed())
            logIn();
    }
};

// A settings folder and an event cache of the test's own, for as long as it lives.
using PrivateFolders = platform::test::TestUserFolders;

} // namespace viewer::e2e
