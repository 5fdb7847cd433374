/*
 * Qt Test suite that drives the launcher's windows as an operator would: it clicks buttons, sends
 * keys and hovers, then checks geometry, painted pixels, the properties handed to embedded
 * controls, and the bytes of the saved site file. The Launcher fixture builds a main window over a
 * fresh temporary CONFIG folder, with a control registry mapping each installed tool to one
 * recording control and a message sink that records texts instead of showing boxes. Modal dialogs
 * are scripted by whenModal, which must be armed before the click that opens them, because that
 * click returns only after the dialog's exec() ends. ScriptedSiteSetup replaces the site editor
 * with a canned answer, and two slots launch the built program as separate processes.
 */
#include "common/Messages.h"
#include "launcher/app/LauncherOptions.h"
#include "launcher/app/SingleInstance.h"
#include "launcher/core/LauncherSkin.h"
#include "launcher/registry/SiteRegistry.h"
#include "launcher/ui/CAboutDlg.h"
#include "launcher/ui/CBmpButton.h"
#include "launcher/ui/CIPSetupDlg.h"
#include "launcher/ui/CSiteSetup.h"
#include "launcher/ui/CSubPlayerSelect.h"
#include "launcher/ui/CWebApplicationManagerDlg.h"
#include "launcher/ui/ControlHostDlg.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/ToolControls.h"
#include "platform/CodePage.h"
#include "widgets/CMagicList.h"

#include "../../platform/ScopedEnv.h"
#include "../../platform/TempFolder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <set>

using namespace vordel::launcher;
using platform::test::ScopedEnv;
using platform::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Records what the dialogs tell the operator instead of showing boxes.
class RecordingMessages final : public OperatorMessages {
public:
    // Appends instead of showing a box, so slots can compare the exact messages and their order.
    void show(QWidget*, const QString& text) override { texts << text; }
    QStringList texts;
};

// Every site gets the credentials admin/1234; the viewer slot expects them back as the control's
// disp3 and disp4 properties.
SiteRecord siteAt(std::u16string address, std::int32_t port, std::u16string location = u"Front gate")
{
    SiteRecord site;
    site.address = std::move(address);
    site.port = port;
    site.location = std::move(location);
    site.userId = u"admin";
    site.password = u"1234";
    return site;
}

// Saves `widget`'s picture to $VORDEL_UI_SHOTS/<name>.png when that is set (to look at it).
void saveShot(QWidget& widget, const QString& name)
{
    // An unset or empty variable means no file is written, so the pictures cost nothing in normal
    // runs.
    const QString folder = qEnvironmentVariable("VORDEL_UI_SHOTS");
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Runs `act` on the first modal dialog of type T once it shows (inside its exec()).
template <typename T>
void whenModal(std::function<void(T&)> act)
{
    // Polls every 5 ms because the dialog exists only once the caller's click has entered exec();
    // the timer deletes itself with deleteLater once it finishes.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The counter is shared through a pointer because the lambda is not mutable and holds copies;
    // this way the count survives from one timeout to the next.
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, attempts] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // Keeps waiting while no modal widget of type T is active; 400 tries at 5 ms gives up
        // after about two seconds.
        if (!dialog && ++*attempts < 400)
            return;
        timer->stop();
        timer->deleteLater();
        // If the dialog never appeared, act is skipped, and the caller's later checks fail instead
        // of the run hanging.
        if (dialog)
            act(*dialog);
    });
    timer->start();
}

// Counts the pixels of `area`, right and bottom edges included, whose red, green and blue each lie
// within `tolerance` of `colour`; alpha is ignored. For example, QRect(710, 527, 100, 30) covers x
// 710..809 and y 527..556, which is 3000 pixels. Against yellow (0xFE, 0xFE, 0x01) with tolerance
// 40, red and green must be 214 or more and blue 41 or less.
int countColour(const QImage& image, const QRect& area, QColor colour, int tolerance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // `area` must lie inside the image; the loops do not clip it.
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// A launcher over a fresh CONFIG folder, with the recording control
// registered for the tools in `installed`.
struct Launcher {
    // Members are built in declaration order, so the temp folder, the VORDEL_CONFIG_DIR override
    // and the registry exist before this body runs. The body writes the sites, registers the
    // controls, then builds and shows the main window and waits until it is exposed. By default
    // all four tool types get a control.
    explicit Launcher(const std::vector<SiteRecord>& saved, std::set<HostType> installed = {HostType::ZazClient,
                                                                                          HostType::RemoteSetup,
                                                                                          HostType::Backup,
                                                                                          HostType::Player})
        : config("VORDEL_CONFIG_DIR", (folder / "CONFIG").c_str()),
          sites(folder / "CONFIG" / SiteRegistry::kFileName, codePage)
    {
        // saveAll's result is treated as a failure when it is truthy; an unwritable site file
        // aborts the whole run. An empty list writes no file at all.
        if (!saved.empty() && sites.saveAll(saved))
            qFatal("cannot write the site file");
        for (const HostType type : installed) {
            // Each installed type maps its class identifier to the same recording control. A type
            // left out of `installed` has nothing registered, which is how the missing-control
            // slot makes a tool fail to load.
            controls.add({std::string(hostDescription(type).classId), "VORDELTEST.RecordingCtrl.1",
                          RECORDING_CONTROL_LIBRARY, 1, 0});
        }
        // The window keeps references to skin, controls, sites and messages. Because it is
        // declared last, it is destroyed first, before anything it refers to.
        main = std::make_unique<CWebApplicationManagerDlg>(
            CWebApplicationManagerDlg::Services{skin, controls, sites, messages}, QStringLiteral("1.0.0.0"));
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qFatal("the main window did not show");
    }

    // Null when no tool window is open; several slots compare against nullptr after a close.
    ControlHostDlg* host() const { return main->openHostWindow(); }
    QWidget* control() const
    {
        ControlHostDlg* h = host();
        // Null when there is no host or the host holds no control, so callers can test it before
        // reading properties.
        return h && h->control() ? h->control()->widget() : nullptr;
    }
    // Handles the posted messages (the hosts' close notices).
    static void settle() { QCoreApplication::processEvents(); }

    // Removed with its contents when the fixture ends, along with the CONFIG folder and the site
    // file.
    TempFolder folder;
    // Restores VORDEL_CONFIG_DIR when the fixture is destroyed.
    ScopedEnv config;
    // Text encoding the registry uses when reading and writing the site file.
    platform::CodePage codePage{"UTF-8"};
    SiteRegistry sites;
    platform::embedding::ControlRegistry controls;
    TavikSkin skin;
    RecordingMessages messages;
    // Null only until the constructor body has run.
    std::unique_ptr<CWebApplicationManagerDlg> main;
};

// A site list whose editor is scripted: it records what the editor was given
// and answers with `answer`.
class ScriptedSiteSetup final : public CSiteSetup {
public:
    using CSiteSetup::CSiteSetup;
    // Returned from every editor call. The default nullopt acts as a cancelled editor, and then no
    // row is added or changed.
    std::optional<SiteRecord> answer;
    // Every record the list handed to the editor, in call order; slots read back() to see the
    // latest.
    std::vector<SiteRecord> edited;

protected:
    // Replaces the real editor, so no modal window opens during the list's button handlers.
    std::optional<SiteRecord> runEditor(const SiteRecord& record) override
    {
        edited.push_back(record);
        return answer;
    }
};

QStringList rowOf(const vordel::widgets::CMagicList& list, int row)
{
    return list.rowTexts(row);
}

} // namespace

// Slots that need the main window build their own Launcher, so no site file, environment setting
// or open host carries over from one slot to the next.
class LauncherUiTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowShapeButtonsAndLines()
    {
        // The odd address suffix is stored as given; this slot only looks at shape, buttons and
        // painted lines.
        Launcher l({siteAt(u"192.168.100.200xy", 50000)});
        CWebApplicationManagerDlg& main = *l.main;
        QCOMPARE(main.size(), QSize(1000, 750));
        QCOMPARE(main.windowTitle(), QStringLiteral("  Tavik"));
        QCOMPARE(main.versionText(), QStringLiteral("Ver 1.0.0.0"));
        // The key colour is outside the shape: the top right corner beside the tab is cut away.
        QVERIFY(main.mask().contains(QPoint(500, 400)));
        // (990, 5) is in the cut-away corner beside the tab, so it must be outside the mask.
        QVERIFY(!main.mask().contains(QPoint(990, 5)));
        // Buttons at their skin rectangles; the web viewer and web search have none and cannot be clicked.
        const std::pair<int, QRect> places[] = {{1008, QRect(15, 694, 194, 41)}, {1005, QRect(209, 694, 194, 41)},
                                                {1002, QRect(403, 694, 194, 41)}, {1003, QRect(597, 694, 194, 41)},
                                                {1000, QRect(791, 694, 194, 41)}, {1011, QRect(867, 46, 56, 56)},
                                                {1001, QRect(0, 0, 0, 0)},        {1004, QRect(0, 0, 0, 0)}};
        // A non-empty rectangle must have its button under its centre. An empty QRect(0, 0, 0, 0)
        // has its centre at (0, 0), and the button must not be what sits there, so buttons without
        // a skin rectangle cannot be hit.
        for (const auto& [id, place] : places) {
            QCOMPARE(main.button(id)->geometry(), place);
            QCOMPARE(main.childAt(place.center()) == main.button(id), !place.isEmpty());
        }
        // The ID and address lines are drawn in the skin's yellow.
        const QImage shot = main.grab().toImage();
        saveShot(main, QStringLiteral("launcher-main"));
        const QColor yellow(0xFE, 0xFE, 0x01);
        // The tolerance and the count above 20 let anti-aliased edges pass while still requiring
        // drawn text in each area.
        QVERIFY(countColour(shot, QRect(710, 527, 100, 30), yellow, 40) > 20);
        QVERIFY(countColour(shot, QRect(710, 574, 280, 30), yellow, 40) > 20);
        QVERIFY(countColour(shot, QRect(700, 37, 160, 32), yellow, 40) > 20);

        // Without a site there are no ID and address lines.
        Launcher empty({});
        QVERIFY(!empty.main->controller().siteLoaded());
        QCOMPARE(countColour(empty.main->grab().toImage(), QRect(710, 527, 100, 30), yellow, 40), 0);
        saveShot(*empty.main, QStringLiteral("launcher-main-no-site"));
    }

    void helpBoxShowsWhenTheSkinHasARectangleForIt()
    {
        // The delivered skin has an empty help rectangle; a skin with one shows the box.
        class SkinWithHelpBox final : public LauncherSkin {
        public:
            // Only entry 10 gets a rectangle; every other entry and every string and colour comes
            // from the delivered skin. Entry 10 is the help box, as the slot's comment says.
            std::optional<platform::Rect> rect(std::uint16_t number) const override
            {
                return number == 10 ? std::optional(platform::Rect{100, 300, 620, 420}) : m_skin.rect(number);
            }
            std::u16string helpString(std::uint16_t number) const override { return m_skin.helpString(number); }
            std::u16string nameString(std::uint16_t number) const override { return m_skin.nameString(number); }
            std::uint32_t colour(std::uint16_t number, std::uint32_t fallback) const override
            {
                return m_skin.colour(number, fallback);
            }
            std::u16string profileString(std::u16string_view s, std::u16string_view k,
                                         std::u16string_view d) const override
            {
                return m_skin.profileString(s, k, d);
            }
            std::uint32_t skinCode() const override { return 0; }

        private:
            TavikSkin m_skin;
        } skin;
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        l.main->hide();  // the pointer must reach this window, not the one beside it
        // A second main window sharing the fixture's registries and message sink, but using the
        // skin with a help rectangle.
        CWebApplicationManagerDlg main({skin, l.controls, l.sites, l.messages}, QStringLiteral("1.0.0.0"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QImage before = main.grab().toImage();
        // The hover only starts the help timer; helpShown turns true later, hence QTRY_VERIFY.
        QTest::mouseMove(main.button(1005), QPoint(20, 20));
        QTRY_VERIFY(main.controller().helpShown());  // after the 100 ms help timer
        const QImage shown = main.grab().toImage();
        saveShot(main, QStringLiteral("launcher-help-box"));
        // The box tints its area and the help text is drawn in the skin's dark blue.
        QVERIFY(shown.pixel(105, 305) != before.pixel(105, 305));
        QVERIFY(countColour(shown, QRect(116, 300, 500, 120), QColor(0x0A, 0x0A, 0x46), 30) > 50);
        QEvent leave(QEvent::Leave);
        // Leave is sent directly instead of moving the pointer away. Hiding follows after
        // settle(), but the repaint can lag, so the pixel is compared with QTRY.
        QCoreApplication::sendEvent(main.button(1005), &leave);
        Launcher::settle();
        QVERIFY(!main.controller().helpShown());
        QTRY_COMPARE(main.grab().toImage().pixel(105, 305), before.pixel(105, 305));
    }

    void bitmapButtonStatesAndHoverMessages()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        CBmpButton& button = *l.main->button(1000);
        auto solid = [](QColor colour) {
            QPixmap pixmap(194, 41);
            pixmap.fill(colour);
            return pixmap;
        };
        // The checks below show the order: the first picture is drawn when normal (red), the
        // second when pressed (green), the third when hovered (blue); the fourth is left empty.
        button.setBitmaps(solid(Qt::red), solid(Qt::green), solid(Qt::blue), QPixmap());
        auto shown = [&button] { return button.grab().toImage().pixelColor(5, 5); };
        QCOMPARE(shown(), QColor(Qt::red));
        QTest::mouseMove(&button, QPoint(10, 10));
        QCOMPARE(button.drawState(), CBmpButton::Over);
        QCOMPARE(shown(), QColor(Qt::blue));
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(shown(), QColor(Qt::green));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // After the release the state is Normal, not Over, even though the pointer is still
        // inside.
        QCOMPARE(button.drawState(), CBmpButton::Normal);

        // The hover reached the main window: the viewer's help is pending.
        Launcher::settle();
        // The button's hover notice reaches the main window only through the event queue, hence
        // the settle() before these checks.
        QCOMPARE(l.main->controller().helpControl(), 1000);
        QVERIFY(l.main->controller().helpText().starts_with(u"Enables user to control DVR"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        Launcher::settle();
        QCOMPARE(l.main->controller().helpControl(), 0);
        QVERIFY(!l.main->controller().helpShown());
        // The click opened the viewer.
        QCOMPARE(l.main->controller().mode(), ToolMode::ZazClient);
    }

    void mainWindowSwallowsEnterEscapeSpace()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        QSignalSpy ended(l.main.get(), &CWebApplicationManagerDlg::endRequested);
        l.main->activateWindow();
        // The list is of plain ints, so each key is cast back to Qt::Key for keyClick.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
            QTest::keyClick(l.main.get(), static_cast<Qt::Key>(key));
        Launcher::settle();
        QVERIFY(l.main->isVisible());
        QCOMPARE(ended.count(), 0);
        // None of the four keys closes the window, emits endRequested or opens a tool; only button
        // 1011 ends it.
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
        l.main->button(1011)->click();
        QCOMPARE(ended.count(), 1);
    }

    void viewerHostGetsTheSiteAndClosesOnRequest()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        l.main->button(1000)->click();
        ControlHostDlg* host = l.host();
        QVERIFY(host);
        QCOMPARE(host->objectName(), QStringLiteral("CActiveXCtlDlg"));
        QCOMPARE(host->windowTitle(), QStringLiteral("TRANSMITTER"));
        // The host sits 60 and 6 pixels from the main window's frame corner and is 880x660, while
        // the control inside is 1024x768.
        QCOMPARE(host->geometry(), QRect(l.main->frameGeometry().topLeft() + QPoint(60, 6), QSize(880, 660)));
        QWidget* control = l.control();
        QCOMPARE(control->geometry(), QRect(0, 0, 1024, 768));
        // The site's fields arrive as text properties; the port 50000 becomes the string "50000".
        // setAddrCalls counts the control's connect calls, and it must be exactly one.
        QCOMPARE(control->property("disp1").toString(), QStringLiteral("10.0.0.5"));
        QCOMPARE(control->property("disp2").toString(), QStringLiteral("50000"));
        QCOMPARE(control->property("disp3").toString(), QStringLiteral("admin"));
        QCOMPARE(control->property("disp4").toString(), QStringLiteral("1234"));
        QCOMPARE(control->property("setAddrCalls").toInt(), 1);
        QVERIFY(host->isVisible());
        saveShot(*host, QStringLiteral("launcher-viewer-host"));

        // Pressing the same tool again does nothing; the control's close request closes the host.
        l.main->button(1000)->click();
        // Clicking the open tool again keeps the same host object instead of building a new one.
        QCOMPARE(l.host(), host);
        // The recording control is a push button; clicking it is its close request. The close
        // arrives later, hence QTRY_COMPARE.
        static_cast<QPushButton*>(control)->click();
        QTRY_COMPARE(l.main->controller().mode(), ToolMode::None);
        QCOMPARE(l.host(), nullptr);
        QVERIFY(l.main->isVisible());
    }

    void port65531OpensUnconnectedUntilASiteIsChosen()
    {
        Launcher l({siteAt(u"10.0.0.5", 65531), siteAt(u"10.0.0.6", 65530, u"Back door")});
        l.main->button(1000)->click();
        QVERIFY(l.control());
        // With the site's port at 65531 the viewer gets no site properties and no connect call.
        QVERIFY(!l.control()->property("disp1").isValid());
        QCOMPARE(l.control()->property("setAddrCalls").toInt(), 0);
        l.main->button(1002)->click();  // switch: still unconnected
        Launcher::settle();
        // Switching to another tool replaces the host, and the new one is also left unconnected.
        QCOMPARE(l.host()->objectName(), QStringLiteral("CActiveXBackupCtlDlg"));
        QVERIFY(!l.control()->property("disp1").isValid());

        // Choose the second site in "IP SETUP": the backup host closes first, the tools connect again.
        whenModal<CSiteSetup>([](CSiteSetup& dialog) {
            dialog.list()->selectRow(1);
            dialog.button(1054)->click();
        });
        l.main->button(1008)->click();
        Launcher::settle();
        // Choosing a site closes the open tool and resets the mode before the new site takes
        // effect.
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
        QCOMPARE(l.host(), nullptr);
        QVERIFY(l.main->isVisible());
        QCOMPARE(l.main->controller().currentSite().address, std::u16string(u"10.0.0.6"));
        l.main->button(1000)->click();
        // Once a normal site is chosen, reopening the viewer connects it with the new port.
        QCOMPARE(l.control()->property("disp2").toString(), QStringLiteral("65530"));
        QCOMPARE(l.control()->property("setAddrCalls").toInt(), 1);
    }

    void missingOutsideControlClosesItsHostAndTheMainWindowReturns()
    {
        // Only the viewer has a control, so the backup and remote setup tools cannot load theirs.
        Launcher l({siteAt(u"10.0.0.5", 50000)}, {HostType::ZazClient});
        l.main->button(1000)->click();
        l.main->button(1002)->click();  // backup not installed
        Launcher::settle();
        // A tool whose control fails leaves no host, resets the mode, and the main window stays
        // visible and enabled.
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
        QCOMPARE(l.host(), nullptr);
        QVERIFY(l.main->isVisible());
        QVERIFY(l.main->isEnabled());
        // And the remote setup control, left out of this registry.
        l.main->button(1005)->click();
        // Remote setup hides the main window as soon as it is clicked; the window returns only
        // once settle() handles the failed host's close notice.
        QVERIFY(!l.main->isVisible());  // until the host's close notice arrives
        Launcher::settle();
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
        QVERIFY(l.main->isVisible());
        QVERIFY(l.main->isEnabled());
    }

    void remoteSetupHidesTheMainWindowUntilItCloses()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        l.main->button(1005)->click();
        QVERIFY(!l.main->isVisible());
        // While remote setup runs, the main window is both hidden and disabled.
        QVERIFY(!l.main->isEnabled());
        ControlHostDlg* host = l.host();
        QCOMPARE(host->objectName(), QStringLiteral("CActiveXRemoteSetupCtlDlg"));
        QCOMPARE(host->size(), QSize(1014, 510));
        QVERIFY(host->isVisible());
        // The setup control takes the port as a 32-bit number.
        QCOMPARE(l.control()->property("disp2").typeId(), QMetaType::UInt);
        QCOMPARE(l.control()->property("disp2").toUInt(), 50000u);
        static_cast<QPushButton*>(l.control())->click();
        QTRY_VERIFY(l.main->isVisible());
        QVERIFY(l.main->isEnabled());
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
    }

    void playerChoiceReachesThePlayerHost()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        l.main->button(1000)->click();
        // EXIT in the player choice leaves the viewer open and never opens the player host.
        whenModal<CSubPlayerSelect>([](CSubPlayerSelect& choice) { choice.button(CSubPlayerSelect::kExitId)->click(); });
        l.main->button(1003)->click();
        Launcher::settle();
        QCOMPARE(l.main->controller().mode(), ToolMode::ZazClient);  // EXIT: the viewer stays open

        for (const auto& [id, expected] : {std::pair{CSubPlayerSelect::kHighId, true}, std::pair{CSubPlayerSelect::kLowId, false}}) {
            // Returning to the viewer first makes each pass open a fresh player host, not reuse
            // the one from the previous pass.
            l.main->button(1000)->click();  // back to the viewer, so the player opens anew
            Launcher::settle();
            // The loop's bound value is copied into a plain int so the lambda captures it by
            // value.
            const int button = id;
            whenModal<CSubPlayerSelect>([button](CSubPlayerSelect& choice) { choice.button(button)->click(); });
            l.main->button(1003)->click();
            Launcher::settle();
            QCOMPARE(l.main->controller().mode(), ToolMode::WebPlayer);
            QCOMPARE(l.host()->objectName(), QStringLiteral("CActiveXPlayerCtlDlg"));
            // The High choice reaches the control as disp0 true and Low as false.
            QCOMPARE(l.control()->property("disp0").toBool(), expected);
            QVERIFY(!l.control()->property("disp1").isValid());  // the player gets only its choice
        }
    }

    void rejectedPropertyBringsTheMainWindowBack()
    {
        // The recording control refuses this address, so remote setup fails before any host stays
        // open. The main window is never left hidden, and stays visible after queued events are
        // handled.
        Launcher l({siteAt(u"refuse.me", 50000)});
        l.main->button(1005)->click();
        QVERIFY(l.main->isVisible());
        QVERIFY(l.main->isEnabled());
        QCOMPARE(l.host(), nullptr);
        QCOMPARE(l.main->controller().mode(), ToolMode::None);
        Launcher::settle();
        QVERIFY(l.main->isVisible());
    }

    void playerChoiceWindowResults()
    {
        TavikSkin skin;
        struct Case {
            int button;  // 0: closed another way
            PlayerChoice choice;
        };
        const Case cases[] = {{CSubPlayerSelect::kHighId, PlayerChoice::High},
                              {CSubPlayerSelect::kLowId, PlayerChoice::Low},
                              {CSubPlayerSelect::kExitId, PlayerChoice::Exit},
                              {0, PlayerChoice::Exit}};
        for (const Case& c : cases) {
            // A fresh dialog for each case; open() shows it without blocking, so the buttons can
            // be clicked from here.
            CSubPlayerSelect choice(skin, nullptr);
            choice.open();
            QVERIFY(QTest::qWaitForWindowExposed(&choice));
            if (c.button == 0) {
                // Escape does not close the choice; the case then closes the dialog directly, and
                // choiceOf maps that result to Exit.
                QTest::keyClick(&choice, Qt::Key_Escape);  // swallowed
                QVERIFY(choice.isVisible());
                choice.close();
            } else {
                QCOMPARE(choice.button(c.button)->text().isEmpty(), false);
                saveShot(choice, QStringLiteral("launcher-player-choice"));
                choice.button(c.button)->click();
            }
            QVERIFY(!choice.isVisible());
            // choiceOf turns the dialog's result code into the choice: the High and Low buttons
            // give High and Low, and anything else gives Exit.
            QCOMPARE(CSubPlayerSelect::choiceOf(choice.result()), c.choice);
        }
    }

    void siteListButtons()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000), siteAt(u"10.0.0.6", 6000, u"Back door")});
        SiteRecord ddns = siteAt(u"dvr.example", 0, u"Store");
        ddns.type = 1;
        ddns.ddnsMember = u"member";
        // Rewrites the file with a third, DDNS site (type 1). `original` then holds these bytes,
        // so the slot can show nothing is saved before OK.
        l.sites.saveAll({siteAt(u"10.0.0.5", 50000), siteAt(u"10.0.0.6", 6000, u"Back door"), ddns});
        const std::string original = platform::test::readBytes(l.sites.file());

        ScriptedSiteSetup dialog(l.skin, l.messages, l.sites, l.main.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        vordel::widgets::CMagicList& list = *dialog.list();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("  TAVIK SETUP"));
        QCOMPARE(list.rowTotal(), 3);
        // Columns are address, location, port, the type as IP or DDNS, and user id.
        QCOMPARE(rowOf(list, 1), (QStringList{QStringLiteral("10.0.0.6"), QStringLiteral("Back door"),
                                             QStringLiteral("6000"), QStringLiteral("IP"), QStringLiteral("admin")}));
        QCOMPARE(rowOf(list, 2)[3], QStringLiteral("DDNS"));
        QCOMPARE(list.header()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Port#"));
        QCOMPARE(list.columnWidth(0), 180);
        QCOMPARE(list.options(), 0u);
        saveShot(dialog, QStringLiteral("launcher-site-list"));

        // OK without a selection: the message, the dialog stays.
        dialog.button(1054)->click();
        // OK without a selection shows the message and leaves the dialog open.
        QCOMPARE(l.messages.texts, QStringList{QStringLiteral("One Site Select Please.")});
        QVERIFY(dialog.isVisible());
        // UPDATE and DELETE without a selection do nothing.
        dialog.button(1052)->click();
        dialog.button(1053)->click();
        // UPDATE and DELETE without a selection never reach the editor.
        QVERIFY(dialog.edited.empty());
        QCOMPARE(list.rowTotal(), 3);

        // REGISTERING SITE opens the editor on a new site with the port 50000; CANCEL leaves the file.
        dialog.button(1051)->click();
        // A new site is handed to the editor with port 50000 and an empty address. `answer` is
        // still nullopt, so no row is added.
        QCOMPARE(dialog.edited.back().port, 50000);
        QVERIFY(dialog.edited.back().address.empty());
        QCOMPARE(list.rowTotal(), 3);
        // UPDATE of the DDNS site with a port of 0 opens with 50000; the edited site is an address site.
        list.selectRow(2);
        SiteRecord edited = siteAt(u"10.0.0.9", 7000, u"Store");
        dialog.answer = edited;
        dialog.button(1052)->click();
        // The DDNS site's port 0 is given to the editor as 50000. The answer then replaces row 2
        // with an IP site on port 7000.
        QCOMPARE(dialog.edited.back().port, 50000);
        QCOMPARE(rowOf(list, 2), (QStringList{QStringLiteral("10.0.0.9"), QStringLiteral("Store"),
                                             QStringLiteral("7000"), QStringLiteral("IP"), QStringLiteral("admin")}));
        // DELETE the first site.
        list.selectRow(0);
        dialog.button(1053)->click();
        QCOMPARE(list.rowTotal(), 2);
        QCOMPARE(dialog.sites().size(), 2u);
        // DELETE changes only the dialog's copy; the file still holds the three sites.
        QCOMPARE(platform::test::readBytes(l.sites.file()), original);  // nothing saved yet

        // OK with the selection saves the list and ends with the chosen site.
        list.selectRow(1);
        saveShot(dialog, QStringLiteral("launcher-site-list-selected"));
        dialog.button(1054)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosenSite().address, std::u16string(u"10.0.0.9"));
        // The saved second site carries the edit's type 0 and no DDNS member, so no DDNS field
        // survives an edit to an address site.
        const SiteLoad saved = l.sites.loadAll();
        QCOMPARE(saved.sites.size(), 2u);
        QCOMPARE(saved.sites[0].address, std::u16string(u"10.0.0.6"));
        QCOMPARE(int(saved.sites[1].type), 0);
        QVERIFY(saved.sites[1].ddnsMember.empty());
    }

    void siteListChangesAreLostOnCancelAndSaveFailuresAreShown()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        const std::string original = platform::test::readBytes(l.sites.file());
        {
            ScriptedSiteSetup dialog(l.skin, l.messages, l.sites, l.main.get());
            dialog.list()->selectRow(0);
            dialog.button(1053)->click();  // DELETE
            dialog.answer = siteAt(u"10.0.0.7", 1);
            dialog.button(1051)->click();  // REGISTERING SITE
            // One site deleted and one added leaves a single row, and none of it is written on
            // CANCEL.
            QCOMPARE(dialog.list()->rowTotal(), 1);
            dialog.button(1055)->click();  // CANCEL
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(platform::test::readBytes(l.sites.file()), original);
        ScriptedSiteSetup again(l.skin, l.messages, l.sites, l.main.get());
        QCOMPARE(again.list()->cell(0, 0), QStringLiteral("10.0.0.5"));

        // A site file that cannot be written: the reason is shown, the dialog stays open.
        const SiteRegistry blocked(l.folder / "blocked" / SiteRegistry::kFileName, l.codePage);
        // A directory at the site file's path makes every save fail. The error text shown is the
        // system's "Is a directory".
        fs::create_directories(l.folder / "blocked" / SiteRegistry::kFileName);
        ScriptedSiteSetup failing(l.skin, l.messages, blocked, l.main.get());
        failing.answer = siteAt(u"10.0.0.8", 1);
        // Adds a site so there is a row to select; the message list is cleared after that, so only
        // the save failure is counted.
        failing.button(1051)->click();
        failing.list()->selectRow(0);
        l.messages.texts.clear();
        failing.show();
        failing.button(1054)->click();
        QCOMPARE(l.messages.texts.size(), 1);
        QVERIFY(l.messages.texts[0].contains(QStringLiteral("Is a directory")));
        QVERIFY(failing.isVisible());
        // A failed save neither accepts nor closes the dialog; result() stays 0.
        QCOMPARE(failing.result(), 0);
    }

    void captionsComeFromTheTitleFile()
    {
        Launcher l({siteAt(u"10.0.0.5", 50000)});
        // Written before the dialogs are built. Keys under [SITE SETUP] rename the 1056 button and
        // the port header, and [SETUP CONNECTION] ErrMsg5 replaces the editor's message for an
        // empty user id.
        platform::test::writeBytes(l.folder / "CONFIG" / "Title.ini",
                                   "[SITE SETUP]\r\nSave=STORE\r\nPort=PORT NO.\r\n[SETUP CONNECTION]\r\n"
                                   "ErrMsg5=WHO ARE YOU?\r\n");
        ScriptedSiteSetup dialog(l.skin, l.messages, l.sites, l.main.get());
        QCOMPARE(dialog.button(1056)->text(), QStringLiteral("STORE"));
        // DELETE has no key in the file, so it keeps its built-in caption.
        QCOMPARE(dialog.button(1053)->text(), QStringLiteral("DELETE"));
        QCOMPARE(dialog.list()->header()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("PORT NO."));
        CIPSetupDlg editor(l.skin, l.messages, siteAt(u"10.0.0.5", 50000), nullptr);
        editor.userIdEdit()->clear();
        editor.okButton()->click();
        QCOMPARE(l.messages.texts.back(), QStringLiteral("WHO ARE YOU?"));
    }

    void editorLimitsAndChecks()
    {
        TavikSkin skin;
        RecordingMessages messages;
        // A DDNS record with port 0, to show that OK turns it into an address site.
        SiteRecord ddns = siteAt(u"10.0.0.5", 0);
        ddns.type = 1;
        ddns.ddnsName = u"name";
        CIPSetupDlg editor(skin, messages, ddns, nullptr);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.size(), QSize(426, 340));
        QCOMPARE(editor.addressEdit()->geometry(), QRect(160, 50, 220, 20));
        QCOMPARE(editor.okButton()->geometry(), QRect(50, 260, 150, 25));
        // Both widgets are hidden in this editor; what they hold is not checked here.
        QVERIFY(!editor.findChild<QWidget*>(QStringLiteral("Edit1032"))->isVisible());
        QVERIFY(!editor.findChild<QWidget*>(QStringLiteral("Button1034"))->isVisible());
        QCOMPARE(editor.passwordEdit()->echoMode(), QLineEdit::Password);
        saveShot(editor, QStringLiteral("launcher-editor"));

        struct Typing {
            QLineEdit* edit;
            QString typed;
            QString kept;
        };
        // Each row types key by key and expects the kept text. User id stops at 8 characters and
        // password at 10. Port entries above 65530, such as 65531 and 99999, become 65530, and
        // non-digits are dropped, so 12a34 keeps 1234.
        const Typing typing[] = {
            {editor.userIdEdit(), QStringLiteral("123456789"), QStringLiteral("12345678")},
            {editor.passwordEdit(), QStringLiteral("12345678901"), QStringLiteral("1234567890")},
            {editor.portEdit(), QStringLiteral("65531"), QStringLiteral("65530")},
            {editor.portEdit(), QStringLiteral("99999"), QStringLiteral("65530")},
            {editor.portEdit(), QStringLiteral("12a34"), QStringLiteral("1234")},
        };
        for (const Typing& t : typing) {
            t.edit->clear();
            t.edit->setFocus();
            QTest::keyClicks(t.edit, t.typed);
            QCOMPARE(t.edit->text(), t.kept);
        }

        // Enter does not end the editor; OK checks the port.
        editor.portEdit()->setText(QStringLiteral("0"));
        // Neither Return nor Escape ends the editor, so only OK can accept.
        QTest::keyClick(editor.portEdit(), Qt::Key_Return);
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(editor.isVisible());
        editor.okButton()->click();
        // Port 0 is refused with the message, and the editor stays open.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("INVALID PORT")});
        QVERIFY(editor.isVisible());
        editor.portEdit()->setText(QStringLiteral("8000"));
        editor.okButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Accepting makes the record an address site (type 0) with the DDNS name cleared; the user
        // id is the 8 characters kept earlier.
        QCOMPARE(int(editor.record().type), 0);
        QVERIFY(editor.record().ddnsName.empty());
        QCOMPARE(editor.record().port, 8000);
        QCOMPARE(editor.record().userId, std::u16string(u"12345678"));
    }

    void refusalAndAboutBoxes()
    {
        QMessageBox box;
        // Fills the box shown when a second copy starts; this slot checks its text, title and
        // single button.
        prepareRefusalBox(box, QStringLiteral("Tavik"));
        QCOMPARE(box.text(), QStringLiteral("Sorry!\nDouble Execution is not allowed."));
        QCOMPARE(box.windowTitle(), QStringLiteral("Tavik"));
        QCOMPARE(box.buttons().size(), 1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        saveShot(box, QStringLiteral("launcher-second-start"));

        TavikSkin skin;
        CAboutDlg about(skin, nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tavik"));
        // The About dialog's widgets are found by object name; only the version text and a
        // non-empty picture are checked.
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Control211"))->text(), QStringLiteral("TAVIK Version 1.0"));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("Control210"))->pixmap().isNull());
        saveShot(about, QStringLiteral("launcher-about"));

        // The main window offers it from its background menu.
        Launcher l({});
        QVERIFY(l.main->aboutAction());
        // The main window's background menu offers About through this action.
        QCOMPARE(l.main->aboutAction()->text(), QStringLiteral("&About TAVIK"));
    }

    void secondStartIsRefused()
    {
        TempFolder folder;
        // XDG runtime directories are expected to be owner-only, hence 0700. The private runtime,
        // config and windows folders keep this run apart from any real instance.
        fs::create_directories(folder / "runtime");
        ::chmod((folder / "runtime").c_str(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((folder / "runtime").string()));
        env.insert(QStringLiteral("VORDEL_CONFIG_DIR"), QString::fromStdString((folder / "config").string()));
        env.insert(QStringLiteral("VORDEL_WINDOWS_DIR"), QString::fromStdString((folder / "windows").string()));
        // The offscreen platform lets both processes start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(TAVIK_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        // Running once the lock is held by someone else than this test.
        QTRY_VERIFY_WITH_TIMEOUT(
            platform::InstanceLock(kInstanceLockName, folder / "runtime").state()
                == platform::InstanceLock::State::HeldByAnother,
            20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TAVIK_PROGRAM), {QStringLiteral("--smoke"), QStringLiteral("unused.png")});
        QVERIFY(second.waitForFinished(20000));
        // The second start ends with exit code 4 and the refusal text on stderr, even though it
        // was given smoke-mode arguments.
        QCOMPARE(second.exitCode(), 4);
        QVERIFY(QString::fromLocal8Bit(second.readAllStandardError()).contains(QStringLiteral("Double Execution is not allowed.")));
        QCOMPARE(first.state(), QProcess::Running);  // the first instance untouched
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    void commandLine()
    {
        using Args = std::vector<std::string>;
        // parseLauncherOptions returns options, a help request or a usage error. std::get throws
        // if valid arguments ever yield anything other than options.
        const auto smoke = std::get<LauncherOptions>(
            parseLauncherOptions(Args{"--smoke", "shot.png", "--smoke-timeout", "5", "--exit-when-shown"}));
        QCOMPARE(smoke.smokeFile.value_or(""), std::string("shot.png"));
        QCOMPARE(smoke.smokeTimeoutSec, 5);
        QVERIFY(smoke.exitWhenShown);
        const auto plain = std::get<LauncherOptions>(parseLauncherOptions(Args{}));
        QVERIFY(!plain.smokeFile);
        // Without arguments the smoke timeout defaults to 30 seconds.
        QCOMPARE(plain.smokeTimeoutSec, 30);
        QVERIFY(std::holds_alternative<LauncherHelp>(parseLauncherOptions(Args{"--help"})));
        // Rejected: an unknown flag, --smoke without a file name, a zero timeout, and a timeout
        // with a unit suffix.
        for (const Args& wrong : {Args{"--bogus"}, Args{"--smoke"}, Args{"--smoke-timeout", "0"},
                                  Args{"--smoke-timeout", "5s"}}) {
            QVERIFY(std::holds_alternative<LauncherUsageError>(parseLauncherOptions(wrong)));
        }
    }

    void theViewerRegistersUnderTheLaunchersClassIdentifier()
    {
        platform::embedding::ControlRegistry registry;
        // Registration from the built program's folder must report no errors.
        QVERIFY(registerToolControls(registry, fs::path(TAVIK_PROGRAM).parent_path()).empty());
        const auto viewer = registry.findByClassId(std::string(kViewerClassId));
        QVERIFY(viewer.has_value());
        // The viewer's class identifier must resolve to this programmatic identifier.
        QCOMPARE(QString::fromStdString(viewer->progId), QStringLiteral("VORDELNVSCLIENT.VordelZAZClientCtrl.1"));
    }
};

// Creates the QApplication and runs every private slot in order. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(LauncherUiTest)
#include "LauncherUiTest.moc"
