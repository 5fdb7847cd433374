#pragma once

// One recorder simulator in-process and one setup window connected to it
// (offscreen), for the pages' round trips: connect, open a page, UPDATE,
// compare what the recorder stored, disconnect and connect again. Set
// VORDEL_GRAB_DIR to keep a picture of each page state.

#include "remotesetup/pages/SetupPageInfo.h"
#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/window/CDialogTabCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "dvrsim/MenuLayout.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace vordel::remotesetup::test {

using Sections = std::map<std::uint32_t, std::vector<std::uint8_t>>;

inline constexpr int kPatienceMs = 15000;

// Per section, the offsets of the bytes that differ between two readings of
// the recorder's menu; sections without a difference are left out.
using Changes = std::map<std::uint32_t, std::set<std::size_t>>;
inline Changes changedBytes(const Sections& before, const Sections& after)
{
    Changes changes;
    for (const auto& [number, bytes] : before) {
        const auto& now = after.at(number);
        for (std::size_t i = 0; i < bytes.size() && i < now.size(); ++i)
            if (bytes[i] != now[i])
                changes[number].insert(i);
    }
    return changes;
}

struct PageRoundTripRig {
    explicit PageRoundTripRig(const std::function<void(dvrsim::SimulatorOptions&)>& recorder = {})
    {
        dvrsim::SimulatorOptions options;
        options.port = 0;
        options.video = false;
        options.bindAddress = "127.0.0.1";
        if (recorder)
            recorder(options);
        sim = std::make_unique<dvrsim::Simulator>(options);
        started = sim->start();
        SetupWindowOptions windowOptions;
        windowOptions.defaults = SetupDefaultsFile(std::filesystem::path(dir.path().toStdString()) / "defaults.inf");
        windowOptions.trace = [](std::string_view) {};
        host.resize(CRemoteMSetupDlg::kWidth, CRemoteMSetupDlg::kHeight);
        window = new CRemoteMSetupDlg(&host, std::move(windowOptions));
        host.show();
    }
    ~PageRoundTripRig()
    {
        delete window;
        sim->stop();
    }
    PageRoundTripRig(const PageRoundTripRig&) = delete;
    PageRoundTripRig& operator=(const PageRoundTripRig&) = delete;

    template <class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    // CONNECT as admin; true once the pages are shown.
    bool connect()
    {
        child<QLineEdit>("Address218")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>("Port219")->setText(QString::number(sim->port()));
        child<QLineEdit>("User220")->setText(QStringLiteral("admin"));
        child<QLineEdit>("Password221")->setText(QStringLiteral("1234"));
        QTest::mouseClick(child<QPushButton>("Connect3005"), Qt::LeftButton);
        return QTest::qWaitFor(
            [&] {
                return window->control().state() == SetupWindowState::Connected && !window->control().progressRunning();
            },
            kPatienceMs);
    }
    // DISCONNECT; true once the recorder has let the session go.
    bool disconnect()
    {
        QTest::mouseClick(child<QPushButton>("Disconnect3006"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return sim->connectionCount() == 0; }, kPatienceMs);
    }

    // Brings the page to the front (tree item and tab) and returns it.
    template <class Page>
    Page* open(SetupPageId id)
    {
        const SetupPageInfo& info = setupPageInfo(id);
        auto* tree = child<QTreeWidget>("SetupTree3000");
        tree->setCurrentItem(tree->topLevelItem(static_cast<int>(info.tab)));
        window->tabControl(info.tab)->tabBar()->setCurrentIndex(info.tabIndex);
        return qobject_cast<Page*>(window->pages().at(static_cast<std::size_t>(id)));
    }

    // UPDATE on `page`; true once the recorder has answered and the page says how it ended.
    static bool pressUpdate(SetupPageWidget* page)
    {
        if (!page->updateButton()->isEnabled())
            return false;
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return page->logic().result() != PageResult::Sending; }, kPatienceMs);
    }

    Sections recorderSections() const
    {
        Sections sections;
        for (std::uint32_t number : dvrsim::menu::kSectionOrder)
            sections[number] = *sim->recorder()->menu().section(number);
        return sections;
    }
    // Replaces a section the recorder holds (as if its state file held it).
    void store(std::uint32_t number, const std::function<void(std::vector<std::uint8_t>&)>& change)
    {
        std::vector<std::uint8_t> bytes = *sim->recorder()->menu().section(number);
        change(bytes);
        sim->recorder()->menu().commit(number, bytes);
    }

    void grab(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    std::unique_ptr<dvrsim::Simulator> sim;
    bool started = false;
    QWidget host;
    CRemoteMSetupDlg* window = nullptr;
};

} // namespace vordel::remotesetup::test
