// The key panel and the playback panel over a recording view stand-in and the
// real skin pack: key codes sent, enabling by channel count and mode, the
// play-state posts, the local keys, dragging and pinning.
#include "linkapi/BLDAPI.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/panels/KeyPanelRules.h"
#include "viewer/panels/MainKeyPanel.h"
#include "viewer/panels/PanelHost.h"
#include "viewer/panels/SetupPlay.h"

#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

namespace viewer::test {

using Rules = KeyPanelRules;

// Records what the panels ask of the view, in order.
struct RecordingHost final : PanelHost {
    // Every sendKey and postPlayState call appends one entry here, in call order, so tests can
    // compare whole sequences such as "play state 1" followed by "key 0109".
    std::vector<std::string> journal;
    // Reported by channelCount; the panel enables channel keys 1 to this count. Defaults to 16 so
    // every channel key can be live.
    std::uint32_t channels = 16;
    // Returned whole by latestStatus; setMode writes its mode and the channel-flag test writes its
    // per-channel status words.
    FrameStatusBlock status;
    // Returned by currentMode separately from status.mode, so a test can let the two differ and
    // see which one a click reads.
    int mode = 0;
    bool display = true;
    bool keyPanelButtonOn = true;
    // Returned by recorderType; a value of 3 makes the panels snap back to their place, while 1
    // lets them move.
    std::uint8_t type = 1;

    // Formats the code as four upper-case hex digits, so 0x010A is journalled as "key 010A".
    // Always reports success.
    bool sendKey(std::uint16_t code) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "key %04X", code);
        journal.emplace_back(text);
        return true;
    }
    std::uint32_t channelCount() const override { return channels; }
    FrameStatusBlock latestStatus() const override { return status; }
    int currentMode() const override { return mode; }
    bool displayEnabled() const override { return display; }
    void setDisplayEnabled(bool enabled) override { display = enabled; }
    void switchKeyPanelButtonOff() override { keyPanelButtonOn = false; }
    void postPlayState(std::uint32_t state) override { journal.push_back("play state " + std::to_string(state)); }
    std::uint8_t recorderType() const override { return type; }
};

class ViewerControlPanelsTest : public QObject {
    Q_OBJECT
private:
    // Reset to a default RecordingHost in init, so channel counts, modes and journal entries never
    // carry over between tests.
    RecordingHost m_host;
    QWidget* m_view = nullptr;

    // Integer midpoint of the button's rectangle, e.g. left 10 and right 31 give x = 20.
    static QPoint centre(const SkinPanel& panel, std::uint32_t id)
    {
        const platform::Rect r = panel.button(id)->rect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void click(SkinPanel& panel, std::uint32_t id)
    {
        // Clicks the middle of the button's rectangle, which is in panel coordinates, then runs
        // the event loop so that anything the click sends or posts is in the journal before the
        // caller checks it.
        QTest::mouseClick(&panel, Qt::LeftButton, {}, centre(panel, id));
        QCoreApplication::processEvents();  // the button's click is a posted message
    }

    static bool enabled(const SkinPanel& panel, std::uint32_t id) { return panel.button(id)->enabled(); }

    // Sets both the status block's mode and the live mode so they agree, then has the panel
    // recompute which keys are enabled and toggled.
    void setMode(MainKeyPanel& panel, std::uint8_t mode)
    {
        m_host.status.mode = mode;
        m_host.mode = mode;
        panel.updateKeys();
    }

private slots:
    // Brings up the skin library once for the whole run and expects it to return 0; the panels and
    // the size check below read their resources through it.
    void initTestCase() { QCOMPARE(BLDAPI_Initialize(u"ResQM.dll", 1), 0u); }
    void cleanupTestCase() { BLDAPI_UnInitialize(); }

    // Runs before each test: a fresh host and a shown 880x660 view. The view must be shown because
    // the panel's position is checked in global coordinates mapped through it.
    void init()
    {
        m_host = RecordingHost{};
        m_view = new QWidget;
        m_view->resize(880, 660);
        m_view->show();
    }

    // Each panel is a local of its test function, so it is destroyed before the view is deleted
    // here.
    void cleanup() { delete m_view; }

    void keyPanelIsBuiltFromTheSkin()
    {
        MainKeyPanel panel(m_view, m_host);
        // The skin yields 31 keys. Freeze-exit starts disabled and is drawn with its Disabled
        // image. The five listed keys have toggle kind 1 and play has kind 0.
        QCOMPARE(panel.buttons().size(), std::size_t{31});
        QVERIFY(!enabled(panel, Rules::kFreezeExit));
        QCOMPARE(panel.button(Rules::kFreezeExit)->state(), std::uint32_t(ImageButton::Disabled));
        for (std::uint32_t id : {Rules::kChannelFlag, Rules::kSequence, Rules::kPip, Rules::kZoom, Rules::kVideo})
            QCOMPARE(panel.button(id)->toggleKind(), std::uint8_t{1});
        QCOMPARE(panel.button(Rules::kPlay)->toggleKind(), std::uint8_t{0});
        platform::Rect rect;
        // The panel takes its size from the background resource rectangle and sits at that
        // rectangle's top-left corner, mapped from the view to the screen.
        BLDAPI_GetResourceRect(MainKeyPanel::kBackground, &rect);
        QCOMPARE(panel.size(), QSize(rect.width(), rect.height()));
        QCOMPARE(panel.pos(), m_view->mapToGlobal(QPoint(rect.left, rect.top)));
    }

    void fourChannelRecorderInLiveMode()
    {
        MainKeyPanel panel(m_view, m_host);
        // The channel count is set before setMode because updateKeys reads it. With 4 channels
        // only channel keys 1-4 and division A stay enabled.
        m_host.channels = 4;
        setMode(panel, 0);
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(enabled(panel, Rules::channelKey(n)), n <= 4);
        QVERIFY(enabled(panel, Rules::kDivisionA));
        QVERIFY(!enabled(panel, Rules::kDivisionB));
        QVERIFY(!enabled(panel, Rules::kDivisionC));
    }

    void menuModeLocksEverythingButVideoAndClose()
    {
        MainKeyPanel panel(m_view, m_host);
        m_host.channels = 8;
        // Mode 2 leaves only Video and Close enabled. Going back to live mode with 8 channels
        // enables keys 1-8 and divisions A and B, but not C, compared with division A alone at 4
        // channels.
        setMode(panel, 2);
        for (const auto& button : panel.buttons()) {
            const bool local = button->id() == Rules::kVideo || button->id() == Rules::kClose;
            QCOMPARE(button->enabled(), local);
        }
        setMode(panel, 0);
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(enabled(panel, Rules::channelKey(n)), n <= 8);
        QVERIFY(enabled(panel, Rules::kDivisionB));
        QVERIFY(!enabled(panel, Rules::kDivisionC));
        for (std::uint32_t id : {Rules::kPlay, Rules::kStop, Rules::kSequence, Rules::kZoom, Rules::kKey0114})
            QVERIFY(enabled(panel, id));
        QVERIFY(!enabled(panel, Rules::kFreezeExit));
    }

    void sequenceKeyTogglesAndTheModeGreysTheOthers()
    {
        MainKeyPanel panel(m_view, m_host);
        setMode(panel, 0);
        // The first click turns the key on and sends 0x0101. The second click turns it off and
        // sends 0x0033 instead, so the code sent depends on the toggle state.
        click(panel, Rules::kSequence);
        QCOMPARE(m_host.journal, (std::vector<std::string>{"key 0101"}));
        QVERIFY(panel.button(Rules::kSequence)->toggleState());
        // Mode 3 keeps the sequence toggle on while greying PIP and the channel keys; Video stays
        // usable.
        setMode(panel, 3);
        QVERIFY(panel.button(Rules::kSequence)->toggleState());
        QVERIFY(!enabled(panel, Rules::kPip));
        QVERIFY(!enabled(panel, Rules::channelKey(1)));
        QVERIFY(enabled(panel, Rules::kVideo));
        setMode(panel, 0);  // the mode never switches the key off
        QVERIFY(panel.button(Rules::kSequence)->toggleState());
        click(panel, Rules::kSequence);
        QCOMPARE(m_host.journal.back(), std::string("key 0033"));
        QVERIFY(!panel.button(Rules::kSequence)->toggleState());
    }

    // Every mode row over a 16-channel recorder coming from live mode. One
    // letter per column (channel keys, division keys, then 20276 .. 20320
    // without 20312): E enabled, D disabled, T toggle on and still enabled.
    void modeTableRows_data()
    {
        // Thirteen letters per row: letter 0 covers all 16 channel keys, letter 1 the three
        // division keys, and letters 2-12 the eleven ids in `columns` in order. In "1 play", for
        // example, stop (letter 4), Video and the two last keys are E, while channel flag, play
        // and the rest are D.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("row");
        QTest::newRow("1 play") << 1 << "EEDDEDDDDDEEE";
        // The T letters fall on the key named by the mode: letter 7 is PIP in PIP mode, and letter
        // 9 is zoom in zoom mode.
        QTest::newRow("4 PIP") << 4 << "DDDDDDDTDDEDD";
        QTest::newRow("5 zoom") << 5 << "EDDDDDDDDTEEE";
        QTest::newRow("6 freeze") << 6 << "EDDDDDDDEDDEE";
        QTest::newRow("7 search") << 7 << "DDDDDDDDDDEDD";
        QTest::newRow("8 PTZ") << 8 << "EDDDDDDDDDEEE";
        // Mode 9 enables every key except freeze-exit, the same as live mode with 16 channels.
        QTest::newRow("9 record (unlisted)") << 9 << "EEEEEEEEDEEEE";
        QTest::newRow("10 login") << 10 << "DDDDDDDDDDEDD";
        QTest::newRow("15 DID") << 15 << "EEDDDEDDDDEDD";
    }

    void modeTableRows()
    {
        QFETCH(int, mode);
        QFETCH(QString, row);
        MainKeyPanel panel(m_view, m_host);
        // Passing through mode 0 first makes every row start from live mode, as the table assumes.
        setMode(panel, 0);
        setMode(panel, static_cast<std::uint8_t>(mode));
        const std::uint32_t columns[] = {Rules::kChannelFlag, Rules::kPlay, Rules::kStop, Rules::kKey0106,
                                         Rules::kSequence, Rules::kPip, Rules::kFreezeExit, Rules::kZoom,
                                         Rules::kVideo, Rules::kKey0113, Rules::kKey0114};
        auto check = [&](std::uint32_t id, QChar cell) {
            const ImageButton* key = panel.button(id);
            // The key's id goes into the failure message, so a failing letter can be traced to its
            // key.
            QVERIFY2(key->enabled() == (cell != QLatin1Char('D')), qPrintable(QString::number(id)));
            QVERIFY2(key->toggleState() == (cell == QLatin1Char('T')), qPrintable(QString::number(id)));
        };
        for (int n = 1; n <= 16; ++n)
            check(Rules::channelKey(n), row.at(0));
        for (std::uint32_t id : {Rules::kDivisionA, Rules::kDivisionB, Rules::kDivisionC})
            check(id, row.at(1));
        for (int i = 0; i < 11; ++i)
            check(columns[i], row.at(2 + i));
        // Close is not in the table; it must stay enabled in every mode.
        QVERIFY(panel.button(Rules::kClose)->enabled());
    }

    void keyCodesOfThePlainKeys_data()
    {
        QTest::addColumn<std::uint32_t>("id");
        QTest::addColumn<QString>("sent");
        QTest::newRow("channel 1") << Rules::channelKey(1) << "key 0301";
        // A channel key sends 0x0300 plus its number, so channel 16 sends 0x0310.
        QTest::newRow("channel 16") << Rules::channelKey(16) << "key 0310";
        QTest::newRow("division A") << Rules::kDivisionA << "key 0902";
        QTest::newRow("division B") << Rules::kDivisionB << "key 0903";
        QTest::newRow("division C") << Rules::kDivisionC << "key 0904";
        QTest::newRow("0106") << Rules::kKey0106 << "key 0106";
        QTest::newRow("0113") << Rules::kKey0113 << "key 0113";
        QTest::newRow("0114") << Rules::kKey0114 << "key 0114";
        // Play and stop post a play state (1 and 0) before sending their key. The toggle keys
        // start off, so one click sends the code for switching on.
        QTest::newRow("play") << Rules::kPlay << "play state 1,key 0109";
        QTest::newRow("stop") << Rules::kStop << "play state 0,key 0112";
        QTest::newRow("channel flag on") << Rules::kChannelFlag << "key 010A";
        QTest::newRow("PIP on") << Rules::kPip << "key 0105";
        QTest::newRow("zoom on") << Rules::kZoom << "key 0103";
    }

    void keyCodesOfThePlainKeys()
    {
        QFETCH(std::uint32_t, id);
        QFETCH(QString, sent);
        MainKeyPanel panel(m_view, m_host);
        setMode(panel, 0);
        click(panel, id);
        // Joins the journal with commas into one string, giving "" when nothing was sent, so one
        // expected string covers both single and two-entry results.
        QCOMPARE(QString::fromStdString([&] {
                     std::string all;
                     for (const auto& entry : m_host.journal)
                         all += (all.empty() ? "" : ",") + entry;
                     return all;
                 }()),
                 sent);
    }

    void freezeExitSendsOnlyInFreezeMode()
    {
        MainKeyPanel panel(m_view, m_host);
        // Mode 6 enables freeze-exit. A click sends 0x0033 only if currentMode still reports 6 at
        // the moment of the click; otherwise nothing is sent.
        setMode(panel, 6);
        QVERIFY(enabled(panel, Rules::kFreezeExit));
        m_host.mode = 0;  // the view already left freeze
        click(panel, Rules::kFreezeExit);
        QVERIFY(m_host.journal.empty());
        m_host.mode = 6;
        click(panel, Rules::kFreezeExit);
        QCOMPARE(m_host.journal, (std::vector<std::string>{"key 0033"}));
    }

    void channelFlagFollowsTheStatusWords()
    {
        MainKeyPanel panel(m_view, m_host);
        m_host.channels = 4;
        // With 4 channels, a status word of 0x200 on index 2 turns the channel flag on. A word of
        // 0x0FF there does not, and 0x100 on index 5 is ignored because that index is past the
        // channel count.
        m_host.status.channelStatus[2] = 0x200;
        panel.updateKeys();
        QVERIFY(panel.button(Rules::kChannelFlag)->toggleState());
        m_host.status.channelStatus[2] = 0x0FF;
        m_host.status.channelStatus[5] = 0x100;  // beyond the recorder's four channels
        panel.updateKeys();
        QVERIFY(!panel.button(Rules::kChannelFlag)->toggleState());
    }

    void localKeysVideoAndClose()
    {
        MainKeyPanel panel(m_view, m_host);
        panel.show();
        // Video acts locally: it switches the host's display off and sends nothing.
        click(panel, Rules::kVideo);
        QVERIFY(!m_host.display);
        QVERIFY(m_host.journal.empty());  // local: nothing is sent
        m_host.display = false;
        // updateKeys sets the Video toggle from the host's display state: toggle on while the
        // display is off, even after the toggle was cleared by hand.
        panel.button(Rules::kVideo)->setToggleState(false);
        panel.updateKeys();
        QVERIFY(panel.button(Rules::kVideo)->toggleState());

        // Close switches the host's key-panel button off and hides the panel.
        click(panel, Rules::kClose);
        QVERIFY(!m_host.keyPanelButtonOn);
        QVERIFY(!panel.isVisible());
    }

    void playbackPanelKeys_data()
    {
        QTest::addColumn<std::uint32_t>("id");
        QTest::addColumn<int>("code");
        // The ids run from 20400 in steps of 4, each paired with the code at the same position.
        // For example, i = 7 gives id 20428 and 0x0112, the code the key panel's stop also sends.
        const int codes[] = {0x0203, 0x0207, 0x0205, 0x0208, 0x0204, 0x0206, 0x0202, 0x0112, 0x0209, 0x020A};
        for (int i = 0; i < 10; ++i)
            QTest::newRow(qPrintable(QString::number(20400 + 4 * i))) << std::uint32_t(20400 + 4 * i) << codes[i];
    }

    void playbackPanelKeys()
    {
        QFETCH(std::uint32_t, id);
        QFETCH(int, code);
        SetupPlay panel(m_view, m_host);
        // The playback panel has ten keys. Each click sends exactly one key code and posts no play
        // state.
        QCOMPARE(panel.buttons().size(), std::size_t{10});
        panel.show();
        click(panel, id);
        char expected[16];
        std::snprintf(expected, sizeof expected, "key %04X", code);
        QCOMPARE(m_host.journal, (std::vector<std::string>{expected}));
        QCOMPARE(panel.isVisible(), id != SetupPlay::kStop);  // stop hides the panel at once
    }

    void backgroundDragMovesAnUnpinnedPanel()
    {
        SetupPlay panel(m_view, m_host);
        panel.show();
        const QPoint start = panel.pos();
        // Pressing at (2,2) on the background and dragging by (30,12) moves the panel by the same
        // amount without sending a key. QTRY_COMPARE waits because the move may take effect later.
        const QPoint grip(2, 2);  // background, no key there
        QTest::mousePress(&panel, Qt::LeftButton, {}, grip);
        QTest::mouseMove(&panel, grip + QPoint(30, 12));
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, grip + QPoint(30, 12));
        QTRY_COMPARE(panel.pos(), start + QPoint(30, 12));
        QVERIFY(m_host.journal.empty());
    }

    void typeThreeRecorderPinsThePanels()
    {
        MainKeyPanel panel(m_view, m_host);
        panel.show();
        const QPoint place = panel.pos();
        // While the recorder type is 3, a move is undone and the panel returns to its place. With
        // type 1 it stays where it was moved. pin() puts it back at once, hence QCOMPARE rather
        // than QTRY_COMPARE.
        m_host.type = 3;
        panel.move(place + QPoint(40, 40));
        QTRY_COMPARE(panel.pos(), place);
        m_host.type = 1;
        panel.move(place + QPoint(40, 40));
        QTRY_COMPARE(panel.pos(), place + QPoint(40, 40));
        m_host.type = 3;
        panel.pin();
        QCOMPARE(panel.pos(), place);
    }
};

} // namespace viewer::test

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(viewer::test::ViewerControlPanelsTest)
#include "ViewerControlPanelsTest.moc"
