// ZAZClientView as its owner-side parts: mouse routing to the image buttons
// and on to the session, the hidden diagnostics, the status list's tool tip,
// the waiting dialog, the background with its version text.
#include "ControlTestSupport.h"

#include "linkapi/BLDAPI.h"
#include "viewer/control/CToolTipListBox.h"
#include "viewer/control/VersionText.h"
#include "viewer/control/ViewBackBuffer.h"
#include "viewer/panels/MainKeyPanel.h"
#include "viewer/session/ViewerSession.h"

#include <QLineEdit>

#include <thread>

namespace viewer::test {

// Each test gets a fresh hosted view from init and drops it in cleanup, so button states, panels,
// status lines and key mode from one test never carry into the next.
class ViewerControlViewTest : public QObject {
    Q_OBJECT
private:
    // Owns the host window and the view inside it; it is null outside a test, so the helpers below
    // work only between init and cleanup.
    std::unique_ptr<HostedControl> m_hosted;
    ZAZClientView& view() { return m_hosted->view(); }
    // Counting status lines lets a test show that a mouse action produced no new status text, and
    // so ran no command.
    std::size_t statusCount() { return view().statusLine().size(); }

private slots:
    void init()
    {
        // The tests send mouse events at button coordinates, so the control must be created and
        // its host exposed on screen before any test body runs.
        m_hosted = std::make_unique<HostedControl>();
        QVERIFY(m_hosted->create());
        QVERIFY(QTest::qWaitForWindowExposed(&m_hosted->host));
    }

    void cleanup() { m_hosted.reset(); }

    // Buttons whose table entry names a rights group start disabled. Connect and Close are the
    // only ones checked as enabled, and Disconnect is checked as disabled.
    void startsInTheDisconnectedButtonState()
    {
        QVERIFY(view().button(button::Connect)->enabled());
        QVERIFY(view().button(button::Close)->enabled());
        QVERIFY(!view().button(button::Disconnect)->enabled());
        for (const ViewButtonSpec& entry : kViewButtons) {
            ImageButton* b = view().button(entry.id);
            QVERIFY(b != nullptr);
            QVERIFY(b->visible());
            QCOMPARE(b->autoRepeat(), entry.autoRepeat);
            // toggleKind is a byte: 1 for a toggle entry, 0 for a plain button.
            QCOMPARE(b->toggleKind(), std::uint8_t(entry.toggle ? 1 : 0));
            if (entry.autoRepeat)
                QCOMPARE(b->repeatPeriod(), 500u);
            if (entry.group != RightsGroup::None) {
                QVERIFY(!b->enabled());
                QCOMPARE(b->state(), std::uint32_t(ImageButton::Disabled));
            }
        }
    }

    // A click on the connect button reaches the session as UM_BUTTON_CLICK 20000.
    void clickOnConnectRunsTheConnectCommand()
    {
        m_hosted->click(button::Connect);
        QTRY_VERIFY(m_hosted->statusContains("PLEASE INPUT IP AND USER ID"));
        // After the release the pointer still sits on the button, so its state is Hover rather
        // than Normal.
        QCOMPARE(view().button(button::Connect)->state(), std::uint32_t(ImageButton::Hover));
    }

    void disabledButtonIgnoresTheMouse()
    {
        const std::size_t before = statusCount();
        m_hosted->click(button::Disconnect);
        // Nothing can be polled for here. The fixed wait gives a posted click time to be handled,
        // so an unchanged count shows that no command ran.
        QTest::qWait(50);
        QCOMPARE(statusCount(), before);
        QCOMPARE(view().button(button::Disconnect)->state(), std::uint32_t(ImageButton::Disabled));
    }

    void dragOutOfAPressedButtonIsNoClick()
    {
        const QPoint inside = m_hosted->buttonCentre(button::Connect);
        const platform::Rect r = view().button(button::Connect)->rect();
        QTest::mousePress(&view(), Qt::LeftButton, {}, inside);
        QCOMPARE(view().button(button::Connect)->state(), std::uint32_t(ImageButton::Pressed));
        // The point lies 20 pixels up and left of the button's top-left corner. For a rectangle at
        // (100, 50) it is (80, 30), outside the button.
        QTest::mouseMove(&view(), QPoint(r.left - 20, r.top - 20));
        QTRY_COMPARE(view().button(button::Connect)->state(), std::uint32_t(ImageButton::Normal));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, QPoint(r.left - 20, r.top - 20));
        QTest::qWait(50);
        // Releasing away from the button gives no click, so the connect prompt never reaches the
        // status list.
        QVERIFY(!m_hosted->statusContains("PLEASE INPUT IP AND USER ID"));
    }

    void hoverWithoutAButtonHeld()
    {
        QTest::mouseMove(&view(), m_hosted->buttonCentre(button::Connect));
        QTRY_COMPARE(view().button(button::Connect)->state(), std::uint32_t(ImageButton::Hover));
        // The point (300, 20) is taken to be off the Connect button. Leaving without a press
        // returns the button to Normal.
        QTest::mouseMove(&view(), QPoint(300, 20));
        QTRY_COMPARE(view().button(button::Connect)->state(), std::uint32_t(ImageButton::Normal));
    }

    void toggleButtonOpensAndHidesTheKeyPanel()
    {
        // Enabled by hand, because a disabled button ignores the mouse, as shown above.
        view().setButtonEnabled(button::KeyPanel, true);
        m_hosted->click(button::KeyPanel);
        QTRY_VERIFY(view().keyPanelExists());
        QVERIFY(view().buttonOn(button::KeyPanel));
        QVERIFY(view().keyPanelVisible());
        QVERIFY(view().playbackPanelExists());
        // The second click only hides the panel. The test checks visibility, not existence.
        m_hosted->click(button::KeyPanel);
        QTRY_VERIFY(!view().keyPanelVisible());
        QVERIFY(!view().buttonOn(button::KeyPanel));
    }

    // The channel is clamped to 1..16. Down at 1 stays at 1, Up gives 2 and updates the widget's
    // text, and Up at 16 stays at 16. The fixed waits cover the cases where the value must not
    // change.
    void ptzChannelButtonsStayWithinOneToSixteen()
    {
        view().setButtonEnabled(button::PtzChannelUp, true);
        view().setButtonEnabled(button::PtzChannelDown, true);
        m_hosted->click(button::PtzChannelDown);
        QTest::qWait(30);
        QCOMPARE(view().ptzChannel(), 1);
        m_hosted->click(button::PtzChannelUp);
        QTRY_COMPARE(view().ptzChannel(), 2);
        QCOMPARE(view().ptzChannelWidget()->text(), QStringLiteral("2"));
        view().setPtzChannel(16);
        m_hosted->click(button::PtzChannelUp);
        QTest::qWait(30);
        QCOMPARE(view().ptzChannel(), 16);
    }

    // Worker threads may switch buttons; the change lands on the GUI thread.
    void buttonStatesFromAnotherThreadAreMarshalled()
    {
        std::thread worker([this] {
            view().setButtonEnabled(button::Search, true);
            view().setButtonOn(button::PtzMode, true);
        });
        // After the join the changes may still be queued, so QTRY lets the event loop deliver them
        // before checking.
        worker.join();
        QTRY_VERIFY(view().button(button::Search)->enabled());
        QTRY_VERIFY(view().buttonOn(button::PtzMode));
    }

    // A mode change the display worker queued just before the workers stopped
    // must not re-enable keys once the disconnect has set their states.
    void workerChangesQueuedBeforeADisconnectAreDropped()
    {
        std::thread worker([this] {
            view().setButtonEnabled(button::Search, true);
            view().setButtonOn(button::PtzMode, true);
        });
        worker.join();
        // The disconnect runs on the GUI thread while the worker's changes are still queued.
        // Delivering the posted events afterwards shows that those changes are discarded, not
        // applied over the disconnect's states.
        view().session()->runCommand(button::Disconnect);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!view().button(button::Search)->enabled());
        QVERIFY(!view().buttonOn(button::PtzMode));
        QVERIFY(view().button(button::Connect)->enabled());
    }

    // The display worker asks for key panel updates; they run on the GUI thread.
    void keyPanelRefreshFromAWorkerRunsOnTheGuiThread()
    {
        view().createKeyPanel();
        MainKeyPanel* panel = view().keyPanel();
        QVERIFY(panel != nullptr);
        ImageButton* freezeExit = panel->button(20300);
        freezeExit->enable(true);  // live mode (the latest status) disables it
        // The refresh is only queued from the worker. The check right after the join still sees
        // the enabled button, and QTRY waits until the GUI thread disables it.
        std::thread worker([this] { view().refreshKeyPanel(); });
        worker.join();
        QVERIFY(freezeExit->enabled());  // queued, not run on the worker
        QTRY_VERIFY(!freezeExit->enabled());
        view().destroyKeyPanel();
        QVERIFY(!view().keyPanelExists());
    }

    void cornerClicksDriveTheHiddenDiagnostics()
    {
        // A left click at the corner toggles statistics. The first click turns them on and the
        // second turns them off.
        QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(view().session()->statisticsOn());
        QTest::mouseClick(&view(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!view().session()->statisticsOn());
        // A right click away from the corner leaves key mode off. Only the corner at (4, 4) enters
        // it below.
        QTest::mouseClick(&view(), Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(!view().session()->keyMode());

        QLineEdit* address = view().fieldWidget(ViewField::Address);
        address->setFocus();
        QTest::keyClick(address, Qt::Key_3);
        QCOMPARE(address->text(), QStringLiteral("3"));  // not in key mode: typed
        // Clearing the field makes the later emptiness check show that the key was consumed, not
        // typed.
        address->clear();

        QTest::mouseClick(&view(), Qt::RightButton, {}, QPoint(4, 4));
        QVERIFY(view().session()->keyMode());
        QCOMPARE(view().statusLine().last(), std::string("KEY MODE"));
        QTest::keyClick(address, Qt::Key_3);  // key mode: the disconnect command
        QVERIFY(address->text().isEmpty());
        QCOMPARE(view().statusLine().last(), std::string("DISCONNECTED"));
        QTest::keyClick(address, Qt::Key_5);  // other keys pass on
        QCOMPARE(address->text(), QStringLiteral("5"));
    }

    void statusListShowsTheNewestAndTipsLongItems()
    {
        // Each appended line becomes the list's current row, so with two items row 1, the newest,
        // is selected.
        CToolTipListBox* list = view().statusList();
        view().statusLine().append("SHORT");
        const std::string longText(300, 'W');
        view().statusLine().append(longText);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);

        const QRect longItem = list->visualItemRect(list->item(1));
        QTest::mouseMove(list->viewport(), QPoint(10, longItem.center().y()));
        // Hovering the long item shows a tip with its full text and starts a timer. Moving to the
        // short item hides the tip and stops the timer.
        QTRY_VERIFY(list->tipVisible());
        QCOMPARE(list->tipText(), QString::fromStdString(longText));
        QVERIFY(list->tipTimerActive());

        const QRect shortItem = list->visualItemRect(list->item(0));
        QTest::mouseMove(list->viewport(), QPoint(10, shortItem.center().y()));
        QTRY_VERIFY(!list->tipVisible());
        QVERIFY(!list->tipTimerActive());
    }

    void waitingDialogIsCreatedOnDemandAndDestroyed()
    {
        QVERIFY(!view().waitingDialogVisible());
        // The dialog does not exist until the first show, which creates it with the given text.
        view().showWaitingDialog("WAITING FOR SERVER RESPONSE");
        QVERIFY(view().waitingDialogVisible());
        QCOMPARE(view().waitingDialogText(), QStringLiteral("WAITING FOR SERVER RESPONSE"));
        view().destroyWaitingDialog();
        QVERIFY(!view().waitingDialogVisible());
        view().destroyWaitingDialog();  // twice is harmless
    }

    void versionTextIsDrawnIntoTheBackground()
    {
        // The four version fields are joined as "Ver a. b. c. d". A missing version gives "Ver
        // Unknown " with its trailing space.
        QCOMPARE(VersionText::format(VersionText::FileVersion{1, 0, 0, 0}), QStringLiteral("Ver 1. 0. 0. 0"));
        QCOMPARE(VersionText::format(std::nullopt), QStringLiteral("Ver Unknown "));
        QCOMPARE(VersionText::format(VersionText::libraryVersion()), QStringLiteral("Ver 1. 0. 0. 0"));

        // The background as the pack holds it, against the view's back buffer.
        const platform::Rect area = view().layoutRect(30107);
        QVERIFY(!area.isEmpty());
        const std::unique_ptr<platform::Bitmap> pristine(BLDAPI_GetResourceBitmapHandle(10001));
        QVERIFY(pristine != nullptr);
        const platform::Bitmap& back = view().backBuffer().bitmap();
        int changed = 0;
        int brightest = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                // Masking with 0xFFFFFF drops the top byte, so only the three colour channels are
                // compared against the untouched resource bitmap.
                const std::uint32_t colour = back.pixel(x, y) & 0xFFFFFF;
                changed += colour != (pristine->pixel(x, y) & 0xFFFFFF);
                // qGray weights the channels as (11r + 16g + 5b) / 32. It reaches 255 only for
                // pure white, so a brightest value of 255 means some pixel is fully white.
                brightest = std::max(brightest, int(qGray(colour)));
            }
        }
        // More than 100 changed pixels shows that text was drawn into the area, not just a stray
        // pixel.
        QVERIFY2(changed > 100, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
        QCOMPARE(brightest, 255);  // the white pass is on top
        // Nothing is drawn outside the version rectangle.
        for (int x = 0; x < area.left; x += 7)
            QCOMPARE(back.pixel(x, area.top + 2) & 0xFFFFFF, pristine->pixel(x, area.top + 2) & 0xFFFFFF);
    }

    void pureBlueIsTransparentOnScreen()
    {
        platform::Bitmap background;
        background.format = platform::Bitmap::Format::Bgr24;
        background.width = 3;
        background.height = 1;
        // Three Bgr24 pixels need 9 bytes, and the row is padded to a stride of 12.
        background.stride = 12;
        // In byte order B, G, R: pixel 0 is (255, 0, 0), pixel 1 has blue 254, and pixel 2 has red
        // 1 beside full blue.
        background.pixels = {255, 0, 0, 254, 0, 0, 255, 0, 1, 0, 0, 0};  // blue, nearly blue, nearly blue
        ViewBackBuffer buffer;
        buffer.reset(&background, 3, 1);
        // Only the exact colour 0x0000FF becomes fully transparent. Pixels one step away in either
        // channel keep their colour, opaque.
        QCOMPARE(qAlpha(buffer.screenImage().pixel(0, 0)), 0);
        QCOMPARE(buffer.screenImage().pixel(1, 0), qRgb(0, 0, 254));
        QCOMPARE(buffer.screenImage().pixel(2, 0), qRgb(1, 0, 255));
    }

    // The view's transparent pixels show the white control window beneath.
    void grabShowsTheBackgroundAndTheButtons()
    {
        const QImage shot = m_hosted->host.grab().toImage();
        const platform::Rect r = view().button(button::Connect)->rect();
        const platform::Bitmap& back = view().backBuffer().bitmap();
        // The grab is opaque, so the back buffer's pixel is ORed with 0xFF000000 before comparing.
        // The point three pixels inside the Connect button's corner must show the buffer's pixel
        // unchanged.
        const std::uint32_t expected = back.pixel(r.left + 3, r.top + 3) | 0xFF000000u;
        QCOMPARE(shot.pixel(r.left + 3, r.top + 3), expected);
    }
};

} // namespace viewer::test

// QTEST_MAIN builds the application object and runs every private slot as a test, with init before
// and cleanup after each one.
QTEST_MAIN(viewer::test::ViewerControlViewTest)
#include "ViewerControlViewTest.moc"
