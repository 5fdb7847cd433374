/*
 * Helpers that host one viewer control inside a plain Qt widget. HostedControl points
 * VORDEL_WINDOWS_DIR at a temporary folder of its own when it is constructed, so the later
 * create() finds its settings there. It then shows the host and gives tests access to the view's
 * fields, buttons and status lines. RecordingSite counts the close requests the control sends.
 */
#pragma once

#include "platform/embedding/QtEmbeddedControl.h"
#include "viewer/control/CVordelZAZClientCtrl.h"
#include "viewer/control/ZAZClientView.h"
#include "viewer/buttons/ImageButton.h"

#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace viewer::test {

struct RecordingSite final : platform::embedding::ControlSite {
    int closeRequests = 0;
    void closeRequested() override { ++closeRequests; }
};

// A host window with the viewer control in it, its settings file kept in a
// temporary folder of its own.
struct HostedControl {
    QTemporaryDir windowsDir;
    QWidget host;
    RecordingSite site;
    std::unique_ptr<CVordelZAZClientCtrl> control = std::make_unique<CVordelZAZClientCtrl>();

    HostedControl() { ::setenv("VORDEL_WINDOWS_DIR", windowsDir.path().toLocal8Bit().constData(), 1); }
    ~HostedControl() { control.reset(); }

    bool create()
    {
        host.resize(880, 660);
        std::string error;
        const bool created = control->create(&host, &site, &error);
        if (created)
            host.show();
        return created;
    }

    ZAZClientView& view() { return *control->view(); }

    // The settings file the control reads and writes, inside that folder.
    std::string settingsPath() const { return (windowsDir.path() + QStringLiteral("/VordelZAZInfo.INF")).toStdString(); }

    QString field(ViewField id) { return QString::fromStdU16String(view().fieldText(id)); }

    // The centre of a view button, in view coordinates.
    QPoint buttonCentre(std::uint32_t id)
    {
        const platform::Rect r = view().button(id)->rect();
        // Integer midpoint: a rect from 10 to 20 gives 15.
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void click(std::uint32_t id) { QTest::mouseClick(&view(), Qt::LeftButton, {}, buttonCentre(id)); }

    // Matches whole status items only; VideoAreaTest matches prefixes instead.
    bool statusContains(const std::string& text)
    {
        for (const auto& item : view().statusLine().items()) {
            if (item == text)
                return true;
        }
        return false;
    }
};

} // namespace viewer::test
