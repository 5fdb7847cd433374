#pragma once

#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/pages/SetupSkin.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/window/CDialogTabCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace vordel::remotesetup::test {

inline constexpr int kConnectPatienceMs = 15000;

// One recorder simulator and one setup window in a host widget, the real
// setup skin; the test connects, opens a page and works it as an operator
// would. Set VORDEL_GRAB_DIR to keep a picture of each grab().
struct ConnectedWindowRig {
    explicit ConnectedWindowRig(const std::function<void(dvrsim::SimulatorOptions&)>& recorder = {})
    {
        dvrsim::SimulatorOptions options;
        options.port = 0;
        options.video = false;
        if (recorder)
            recorder(options);
        sim = std::make_unique<dvrsim::Simulator>(options);
        started = sim->start();
        SetupWindowOptions windowOptions;
        windowOptions.skin = &skin;
        windowOptions.defaults = SetupDefaultsFile(std::filesystem::path(dir.path().toStdString()) / "defaults.inf");
        windowOptions.trace = [](std::string_view) {};
        host.resize(CRemoteMSetupDlg::kWidth, CRemoteMSetupDlg::kHeight);
        window = new CRemoteMSetupDlg(&host, std::move(windowOptions));
        host.show();
    }
    ~ConnectedWindowRig()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                box->done(QMessageBox::Ok);
        delete window;
        sim->stop();
    }

    template <class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    bool pagesShown() const { return child<QTreeWidget>("SetupTree3000")->isVisible(); }

    // CONNECT as admin; true once the pages show the recorder's menu.
    bool connect()
    {
        const auto type = [this](const char* name, const QString& text) {
            QLineEdit* edit = child<QLineEdit>(name);
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        type("Address218", QStringLiteral("127.0.0.1"));
        type("Port219", QString::number(sim->port()));
        type("User220", QStringLiteral("admin"));
        type("Password221", QStringLiteral("1234"));
        QTest::mouseClick(button("Connect3005"), Qt::LeftButton);
        return QTest::qWaitFor(
            [this] {
                return pagesShown() && window->control().loggedInWorker() != nullptr
                    && button("Disconnect3006")->isEnabled();
            },
            kConnectPatienceMs);
    }
    // DISCONNECT, then CONNECT once the recorder has let go.
    bool reconnect()
    {
        QTest::mouseClick(button("Disconnect3006"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return sim->connectionCount() == 0; }, kConnectPatienceMs) && connect();
    }

    // The page of class T, shown in its tab.
    template <class T>
    T* open(SetupPageId id)
    {
        const SetupPageInfo& info = setupPageInfo(id);
        auto* tree = child<QTreeWidget>("SetupTree3000");
        tree->setCurrentItem(tree->topLevelItem(static_cast<int>(info.tab)));
        window->tabControl(info.tab)->selectTab(info.tabIndex);
        return qobject_cast<T*>(window->pages().at(static_cast<std::size_t>(id)));
    }

    // UPDATE pressed; true once the recorder answered (the result line moved on).
    static bool update(SetupPageWidget& page)
    {
        QTest::mouseClick(page.updateButton(), Qt::LeftButton);
        return QTest::qWaitFor(
            [&] { return page.logic().result() != PageResult::Sending && page.logic().result() != PageResult::None; },
            kConnectPatienceMs);
    }

    std::vector<std::uint8_t> stored(std::uint32_t section) const { return *sim->recorder()->menu().section(section); }

    // Saves a picture of `widget` (default: the whole window) when VORDEL_GRAB_DIR is set.
    void grab(const QString& name, QWidget* widget = nullptr) const
    {
        const QString folder = qEnvironmentVariable("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            (widget ? widget : static_cast<QWidget*>(window))->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    SkinPackSetupSkin skin;
    std::unique_ptr<dvrsim::Simulator> sim;
    bool started = false;
    QWidget host;
    CRemoteMSetupDlg* window = nullptr;
};

} // namespace vordel::remotesetup::test
