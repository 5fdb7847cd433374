#pragma once

// The setup window in a host widget on the offscreen platform, with the real
// setup skin, against the recorder simulator in-process: the connection
// panel as the operator types into it, CONNECT to the pages and back, a page
// brought to the front through the tree and its tab, UPDATE and the
// recorder's answer, and the recorder's menu before and after. Each test
// makes its own. Set VORDEL_GRAB_DIR to keep a picture of each grab().

#include "../ManualPollClock.h"
#include "../RecorderMenu.h"

#include "remotesetup/pages/SetupPageInfo.h"
#include "remotesetup/pages/SetupPageWidget.h"
#include "remotesetup/pages/SetupSkin.h"
#include "remotesetup/session/CWork.h"
#include "remotesetup/window/CDialogTabCtrl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include "dvrsim/Simulator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vordel::remotesetup::test {

inline constexpr int kPatienceMs = 15000;

// Empty when `got` equals `want`, else the first byte that differs.
inline QString firstDifference(const RecorderSections& got, const RecorderSections& want)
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

// The real setup skin with another vendor number (2 hides the version text).
struct VendorSkin final : SetupSkin {
    explicit VendorSkin(std::uint32_t vendor) : vendor(vendor) {}
    std::u16string caption(std::uint16_t number) const override { return real.caption(number); }
    std::uint32_t vendorId() const override { return vendor; }
    SkinPackSetupSkin real;
    std::uint32_t vendor;
};

// What a test sets up in the recorder simulator before it starts.
using RecorderSetup = std::function<void(dvrsim::SimulatorOptions&)>;

// What a test may change about the window itself.
struct SetupWindowRigOptions {
    bool manualClock = false;  // the window's connect polls wait for manual.advance()
    std::uint32_t vendor = 0;
};

class SetupWindowRig {
public:
    explicit SetupWindowRig(const RecorderSetup& recorder = {}, SetupWindowRigOptions rigOptions = {})
        : skin(rigOptions.vendor)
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
        windowOptions.skin = &skin;
        windowOptions.clock = rigOptions.manualClock ? &manual : nullptr;
        windowOptions.defaults = SetupDefaultsFile(defaultsPath());
        windowOptions.trace = [](std::string_view) {};
        host.resize(CRemoteMSetupDlg::kWidth, CRemoteMSetupDlg::kHeight);
        window = new CRemoteMSetupDlg(&host, std::move(windowOptions));
        host.show();
    }
    ~SetupWindowRig()
    {
        closeBoxes();
        delete window;
        sim->stop();
    }
    SetupWindowRig(const SetupWindowRig&) = delete;
    SetupWindowRig& operator=(const SetupWindowRig&) = delete;

    std::filesystem::path defaultsPath() const
    {
        return std::filesystem::path(dir.path().toStdString()) / "VordelRemoteSetup.inf";
    }

    // The window's widgets.
    template <class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QPushButton* connectButton() const { return child<QPushButton>("Connect3005"); }
    QPushButton* disconnectButton() const { return child<QPushButton>("Disconnect3006"); }
    QLabel* messagePanel() const { return child<QLabel>("MessagePanel3007"); }
    QTreeWidget* tree() const { return child<QTreeWidget>("SetupTree3000"); }

    // Types into an edit of the connection panel, as the operator does.
    void type(const char* name, const QString& text)
    {
        QLineEdit* field = edit(name);
        field->clear();
        QTest::keyClicks(field, text);
    }
    void fillConnection(const QString& user = QStringLiteral("admin"), const QString& password = QStringLiteral("1234"))
    {
        type("Address218", QStringLiteral("127.0.0.1"));
        type("Port219", QString::number(sim->port()));
        type("User220", user);
        type("Password221", password);
    }
    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The connection panel waits for CONNECT.
    bool idle() const
    {
        return connectButton()->isEnabled() && !disconnectButton()->isEnabled() && edit("Address218")->isEnabled();
    }
    // The tree and the tabs stand where the message panel stood.
    bool pagesShown() const { return tree()->isVisible() && !messagePanel()->isVisible(); }
    // Logged in, the menu read.
    bool connected() const
    {
        return window->control().state() == SetupWindowState::Connected && window->control().loggedInWorker() != nullptr
            && !window->control().progressRunning();
    }

    // CONNECT as the administrator; true once the pages show the recorder's menu.
    bool connect()
    {
        fillConnection();
        press(connectButton());
        return QTest::qWaitFor([this] { return connected() && pagesShown() && disconnectButton()->isEnabled(); },
                               kPatienceMs);
    }
    // DISCONNECT; true once the recorder has let the session go.
    bool disconnect()
    {
        press(disconnectButton());
        return QTest::qWaitFor([this] { return sim->connectionCount() == 0; }, kPatienceMs);
    }
    bool reconnect() { return disconnect() && connect(); }

    // Brings the page's tab to the front, as the operator does with the tree
    // and the tabs, and returns the page as class `Page`.
    template <class Page = SetupPageWidget>
    Page* open(SetupPageId id)
    {
        const SetupPageInfo& info = setupPageInfo(id);
        tree()->setCurrentItem(tree()->topLevelItem(static_cast<int>(info.tab)));
        window->tabControl(info.tab)->selectTab(info.tabIndex);
        QApplication::processEvents();
        return qobject_cast<Page*>(window->pages().at(static_cast<std::size_t>(id)));
    }

    // The operator picks entry `index` of a page's list.
    static void choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // UPDATE pressed on `page`; true once the recorder has answered and the
    // page says how it ended (false at once while UPDATE is off).
    static bool update(SetupPageWidget* page)
    {
        if (!page->updateButton()->isEnabled())
            return false;
        press(page->updateButton());
        return QTest::qWaitFor(
            [&] { return page->logic().result() != PageResult::Sending && page->logic().result() != PageResult::None; },
            kPatienceMs);
    }
    // The same, and the page's result line says `result`; a wrong one is
    // reported as the test's failure.
    static bool update(SetupPageWidget* page, const QString& result)
    {
        return QTest::qVerify(update(page), "update(page)", "UPDATE off or no answer", __FILE__, __LINE__)
            && QTest::qCompare(page->resultLine()->text(), result, "page->resultLine()->text()", "result", __FILE__,
                               __LINE__);
    }

    RecorderSections recorderSections() const { return test::recorderSections(*sim); }
    // The recorder holds `expected` byte for byte; else the first byte that
    // differs is reported as the test's failure.
    bool holds(const RecorderSections& expected) const
    {
        const QString difference = firstDifference(recorderSections(), expected);
        return QTest::qVerify(difference.isEmpty(), "holds(expected)", qPrintable(difference), __FILE__, __LINE__);
    }
    std::vector<std::uint8_t> stored(std::uint32_t section) const { return storedSection(*sim, section); }
    // Replaces or changes a section the recorder holds, as if its state file had held it.
    bool store(std::uint32_t section, const std::vector<std::uint8_t>& bytes)
    {
        return storeSection(*sim, section, bytes);
    }
    bool store(std::uint32_t section, const std::function<void(std::vector<std::uint8_t>&)>& change)
    {
        std::vector<std::uint8_t> bytes = stored(section);
        change(bytes);
        return store(section, bytes);
    }

    // The window's message boxes on screen.
    static QList<QMessageBox*> boxes()
    {
        QList<QMessageBox*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box && box->isVisible() && box->objectName() == QStringLiteral("SetupMessageBox"))
                found << box;
        }
        return found;
    }
    // Closes every message box left on screen.
    static void closeBoxes()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                box->done(QMessageBox::Ok);
        QApplication::processEvents();
    }

    // Saves a picture of the window (or of `widget`) when VORDEL_GRAB_DIR is set.
    void grab(const QString& name, QWidget* widget = nullptr) const
    {
        const QString folder = qEnvironmentVariable("VORDEL_GRAB_DIR");
        if (!folder.isEmpty())
            (widget ? widget : static_cast<QWidget*>(window))->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    VendorSkin skin;
    ManualPollClock manual;
    std::unique_ptr<dvrsim::Simulator> sim;
    bool started = false;
    QWidget host;
    CRemoteMSetupDlg* window = nullptr;
};

} // namespace vordel::remotesetup::test
