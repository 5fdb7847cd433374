#pragma once

#include "remotesetup/menu/MenuSection.h"
#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/window/CDialogTabCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vordel::remotesetup::test {

using RecorderSections = std::map<std::uint32_t, std::vector<std::uint8_t>>;

// The setup window in a host widget on the offscreen platform, connected as
// the administrator to the recorder simulator in-process, with its pages at
// hand. Set VORDEL_GRAB_DIR to keep a picture of what grab() is given.
class PageWindowRig {
public:
    static constexpr int kPatienceMs = 15000;

    explicit PageWindowRig(const std::function<void(dvrsim::SimulatorOptions&)>& recorder = {})
    {
        dvrsim::SimulatorOptions options;
        options.port = 0;
        options.video = false;
        if (recorder)
            recorder(options);
        sim = std::make_unique<dvrsim::Simulator>(options);
        m_started = sim->start();
        SetupWindowOptions windowOptions;
        windowOptions.defaults =
            SetupDefaultsFile(std::filesystem::path(m_folder.path().toStdString()) / "VordelRemoteSetup.inf");
        windowOptions.trace = [](std::string_view) {};
        host.resize(CRemoteMSetupDlg::kWidth, CRemoteMSetupDlg::kHeight);
        window = new CRemoteMSetupDlg(&host, std::move(windowOptions));
        host.show();
    }
    ~PageWindowRig()
    {
        delete window;
        sim->stop();
    }
    PageWindowRig(const PageWindowRig&) = delete;
    PageWindowRig& operator=(const PageWindowRig&) = delete;

    bool started() const { return m_started; }

    // CONNECT as the administrator; true once the pages are shown.
    bool connect()
    {
        edit("Address218")->setText(QStringLiteral("127.0.0.1"));
        edit("Port219")->setText(QString::number(sim->port()));
        edit("User220")->setText(QStringLiteral("admin"));
        edit("Password221")->setText(QStringLiteral("1234"));
        QTest::mouseClick(button("Connect3005"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return connected(); }, kPatienceMs);
    }
    // DISCONNECT; true once the recorder has seen the link close.
    bool disconnect()
    {
        QTest::mouseClick(button("Disconnect3006"), Qt::LeftButton);
        return QTest::qWaitFor([this] { return sim->connectionCount() == 0; }, kPatienceMs);
    }
    bool reconnect() { return disconnect() && connect(); }

    // Logged in with the pages on screen.
    bool connected()
    {
        return window->control().state() == SetupWindowState::Connected && window->control().loggedInWorker() != nullptr
            && !window->control().progressRunning();
    }

    template <class Page>
    Page* page(SetupPageId id) const
    {
        const auto& pages = window->pages();
        const auto index = static_cast<std::size_t>(id);
        return index < pages.size() ? qobject_cast<Page*>(pages[index]) : nullptr;
    }
    // Brings the page's tab to the front, as the operator does with the tree and the tabs.
    void show(SetupPageId id)
    {
        const SetupPageInfo& info = setupPageInfo(id);
        auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SetupTree3000"));
        tree->setCurrentItem(tree->topLevelItem(static_cast<int>(info.tab)));
        window->tabControl(info.tab)->selectTab(info.tabIndex);
        QApplication::processEvents();
    }
    // Presses the page's UPDATE; true once its result line says `text`.
    bool update(SetupPageWidget* page, const QString& text = QStringLiteral("UPDATE COMPLETE"))
    {
        if (!page->updateButton()->isEnabled())
            return false;
        QTest::mouseClick(page->updateButton(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return page->resultLine()->text() == text; }, kPatienceMs);
    }

    // The operator picks entry `index` of a page's list.
    static void choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    RecorderSections recorderSections() const
    {
        RecorderSections sections;
        for (const MenuSection& s : kMenuSections)
            sections[s.number] = *sim->recorder()->menu().section(s.number);
        return sections;
    }
    // Puts a value into the recorder's section as if the recorder had stored it.
    void storeOnRecorder(std::uint32_t number, const std::function<void(std::vector<std::uint8_t>&)>& change)
    {
        std::vector<std::uint8_t> bytes = *sim->recorder()->menu().section(number);
        change(bytes);
        sim->recorder()->menu().commit(number, bytes);
    }

    // Empty when `got` equals `want`, else the first byte that differs.
    static QString firstDifference(const RecorderSections& got, const RecorderSections& want)
    {
        for (const auto& [number, bytes] : want) {
            const auto found = got.find(number);
            if (found == got.end() || found->second.size() != bytes.size())
                return QStringLiteral("section %1 missing or resized").arg(number);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (found->second[i] != bytes[i])
                    return QStringLiteral("section %1 byte %2: %3, expected %4")
                        .arg(number)
                        .arg(i)
                        .arg(found->second[i])
                        .arg(bytes[i]);
            }
        }
        return {};
    }

    // Saves a picture of the window when VORDEL_GRAB_DIR is set.
    void grab(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<dvrsim::Simulator> sim;
    QWidget host;
    CRemoteMSetupDlg* window = nullptr;

private:
    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) const
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir m_folder;
    bool m_started = false;
};

} // namespace vordel::remotesetup::test
