/*
 * Qt Test suite that drives the SetupSearch dialog through a FakeHost standing in for the view,
 * with a real EventManager over a fresh temporary folder. init() builds the folder, event manager,
 * host and parent widget for each test, and cleanup() destroys them in reverse order. Key presses
 * reach the dialog as UM_BUTTON_CLICK messages carrying a key id. Requests the dialog makes are
 * recorded by the host; a test can install a callback that answers them the way the view does, by
 * posting UM_EVENT_LIST_READY or UM_RECORD_LIST_READY back to the dialog's message window.
 */
#include "common/Messages.h"
#include "linkapi/BLDAPI.h"
#include "platform/Window.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/search/EventManager.h"
#include "viewer/search/EventRecord.h"
#include "viewer/searchdialog/SearchDialogHost.h"
#include "viewer/searchdialog/SearchWaitDialog.h"
#include "viewer/searchdialog/SetupSearch.h"
#include "viewer/searchwidgets/CBitmapSlider.h"
#include "viewer/searchwidgets/CStaticCalendar.h"
#include "viewer/searchwidgets/CalendarMath.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Registering DvrTime as a metatype lets it be a QTest data column and be read back with QFETCH in
// the data-driven tests.
Q_DECLARE_METATYPE(vordel::DvrTime)

namespace viewer::test {
namespace {

namespace msg = vordel::msg;

// Every field is narrowed by a cast, so callers pass values that fit: year in 16 bits, the rest in
// 8. Fields of DvrTime that are not set here keep their defaults.
vordel::DvrTime dvr(int year, int month, int day, int hour, int minute, int second)
{
    vordel::DvrTime time;
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint8_t>(month);
    time.day = static_cast<std::uint8_t>(day);
    time.hour = static_cast<std::uint8_t>(hour);
    time.minute = static_cast<std::uint8_t>(minute);
    time.second = static_cast<std::uint8_t>(second);
    return time;
}

// One 32-byte event of the recorder's list.
void appendEvent(std::vector<std::uint8_t>& out, const vordel::DvrTime& time, std::uint8_t channel, std::uint8_t type)
{
    // Each call grows the buffer by exactly 32 zeroed bytes, so size / 32 is the number of events;
    // for example, answerEventsWith counts 251 events in 8032 bytes.
    const std::size_t at = out.size();
    out.resize(at + 32, 0);
    time.encodeTo(out.data() + at);
    // Channel at byte 14 and type at byte 15; every byte that is not written stays zero.
    out[at + 14] = channel;
    out[at + 15] = type;
}

// One 32-byte record list entry: record time at 0, save time at 8.
void appendRecord(std::vector<std::uint8_t>& out, const vordel::DvrTime& record, const vordel::DvrTime& saved)
{
    // Same 32-byte stride as appendEvent, so a list of n records is n * 32 bytes long.
    const std::size_t at = out.size();
    out.resize(at + 32, 0);
    record.encodeTo(out.data() + at);
    saved.encodeTo(out.data() + at + 8);
}

// The view as the dialog sees it; a request is answered the way the view's
// list handler does, by a message posted to the dialog.
class FakeHost final : public SearchDialogHost {
public:
    bool searchLoggedIn() const override { return loggedIn; }
    // The request is recorded before the optional callback runs, so tests can check eventRequests
    // even when the callback posts a reply. It always returns true.
    bool sendEventListRequest(int year, int month) override
    {
        eventRequests.emplace_back(year, month);
        if (onEventRequest)
            onEventRequest(year, month);
        return true;
    }
    bool sendRecordListRequest() override
    {
        ++recordRequests;
        if (onRecordRequest)
            onRecordRequest();
        return true;
    }
    bool sendPlayFromTime(const vordel::DvrTime& time) override
    {
        played.push_back(time);
        return true;
    }
    void addStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    // With section "EVENT" and key "TIME" this returns "EVENT:TIME", which the header checks in
    // the opening test compare against.
    QString caption(std::string_view section, std::string_view key) const override
    {
        // Marks the section so the test sees which one was asked.
        return QString::fromStdString(std::string(section) + ":" + std::string(key));
    }
    // Returns the host's rules by value. repeatedHourIsRetriedAsDaylightTime sets them on the host
    // before it opens the dialog.
    TimeManager timeRules() const override { return rules; }

    bool loggedIn = true;
    TimeManager rules;
    std::vector<std::pair<int, int>> eventRequests;
    int recordRequests = 0;
    std::vector<vordel::DvrTime> played;
    std::vector<std::string> statusTexts;
    // Left empty unless a test installs a callback. Without one, a request is recorded but no
    // ready message is posted.
    std::function<void(int, int)> onEventRequest;
    std::function<void()> onRecordRequest;
};

// Default recorded range for open(). The opening test expects these two times in firstTime and
// lastTime.
const vordel::DvrTime kFirst = dvr(2008, 5, 1, 10, 0, 0);
const vordel::DvrTime kLast = dvr(2008, 5, 31, 18, 30, 0);

} // namespace

class SearchDialogTest : public QObject {
    Q_OBJECT

private:
    // Cleanup resets these in reverse order of creation, so the EventManager is gone before its
    // temporary folder is deleted. Dialogs are locals of each test, so they are destroyed before
    // cleanup runs.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EventManager> m_events;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<QWidget> m_view;

    std::unique_ptr<SetupSearch> open(const vordel::DvrTime& first = kFirst, const vordel::DvrTime& last = kLast)
    {
        // The dialog is parented to the fake view widget and holds the host and event manager by
        // reference, so both must outlive it.
        return std::make_unique<SetupSearch>(m_view.get(), *m_host, *m_events, first, last);
    }
    static void click(SetupSearch& dialog, std::uint32_t key)
    {
        // Tests read the dialog's state right after click returns, so they depend on the message
        // being handled within send.
        dialog.messageWindow().send(msg::UM_BUTTON_CLICK, key, 0);
    }
    template <typename T>
    static T* child(SetupSearch& dialog, const char* name)
    {
        // qFatal stops the whole run rather than failing one test, so a renamed child object shows
        // up at once.
        auto* found = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    static void typeTime(SetupSearch& dialog, const vordel::DvrTime& t)
    {
        // The year combo is indexed from 2000 and month and day from 1, so 2008/05/15 12:34:56
        // selects indexes 8, 4, 14, 12, 34, 56.
        const int indexes[6] = {t.year - 2000, t.month - 1, t.day - 1, t.hour, t.minute, t.second};
        const char* names[6] = {"yearCombo", "monthCombo", "dayCombo", "hourCombo", "minuteCombo", "secondCombo"};
        for (int i = 0; i < 6; ++i)
            child<QComboBox>(dialog, names[i])->setCurrentIndex(indexes[i]);
    }
    static void pickDay(SetupSearch& dialog, int day)
    {
        CStaticCalendar* calendar = dialog.calendar();
        // The grid cell is the weekday of the month's first day plus day - 1. If the first falls
        // in column 4, day 10 is cell 13; the click goes to that cell's integer midpoint.
        const int cell = calendar::weekdayOfFirst(calendar->year(), calendar->month()) + day - 1;
        const platform::Rect rect = calendar::cellRect(calendar->layout(), cell);
        QTest::mouseClick(calendar, Qt::LeftButton, {},
                          QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    // Answers an event list request with `list` (year, month of the request).
    void answerEventsWith(SetupSearch& dialog, std::vector<std::uint8_t> list)
    {
        // The list is captured by value so it outlives this call, and the dialog by reference, so
        // the dialog must live while the callback can fire. Posting makes the ready message arrive
        // after sendEventListRequest has returned, as from the view. For 251 events the posted
        // byte count is 8032.
        m_host->onEventRequest = [this, &dialog, list](int year, int month) {
            const auto total = static_cast<std::uint32_t>(list.size() / 32);
            m_events->beginMonthFile(total, total, year, month, list);
            dialog.messageWindow().post(msg::UM_EVENT_LIST_READY, total * 32, 0);
        };
    }

private slots:
    // The resource library is initialised once for the whole run and must report 0.
    // hiddenKeyShowsTheBackground reads a bitmap through it.
    void initTestCase() { QCOMPARE(BLDAPI_Initialize(u"ResQM.dll", 1), 0u); }
    void cleanupTestCase() { BLDAPI_UnInitialize(); }

    // Each test gets a new temporary folder, so month files never carry over from one test to the
    // next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_events = std::make_unique<EventManager>(std::filesystem::path(m_dir->path().toStdString()));
        m_host = std::make_unique<FakeHost>();
        m_view = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        m_view.reset();
        m_host.reset();
        m_events.reset();
        m_dir.reset();
    }

    void opensInTimeSearchWithTheRecordedRange()
    {
        // A leftover month file of an earlier session is removed at opening.
        std::vector<std::uint8_t> old;
        appendEvent(old, dvr(2008, 4, 2, 1, 0, 0), 0, 1);
        m_events->beginMonthFile(1, 1, 2008, 4, old);
        auto dialog = open();
        // Creating the dialog removes the April file, and destroying it does not bring the file
        // back.
        QVERIFY(!m_events->hasMonth(2008, 4));

        QCOMPARE(dialog->mode(), SetupSearch::Mode::TimeSearch);
        QCOMPARE(child<QLineEdit>(*dialog, "firstTime")->text(), QStringLiteral("[ 2008/05/01 ] 10:00:00"));
        QCOMPARE(child<QLineEdit>(*dialog, "lastTime")->text(), QStringLiteral("[ 2008/05/31 ] 18:30:00"));
        QCOMPARE(child<QComboBox>(*dialog, "yearCombo")->currentText(), QStringLiteral("2008"));
        QCOMPARE(child<QComboBox>(*dialog, "hourCombo")->currentText(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(*dialog, "pageEdit")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(*dialog, "pageCount")->text(), QStringLiteral("/1"));
        QCOMPARE(child<QTableWidget>(*dialog, "eventList")->horizontalHeaderItem(3)->text(),
                 QStringLiteral("EVENT:TIME"));
        QCOMPARE(child<QTableWidget>(*dialog, "recordList")->horizontalHeaderItem(0)->text(),
                 QStringLiteral("EVENT:SAVE TIME"));
        QCOMPARE(dialog->waitDialog()->text(), QStringLiteral("MESSAGE:WAITING FOR SERVER RESPONSE"));
        QVERIFY(dialog->searchTimeValid());
        QVERIFY(!dialog->key(SetupSearch::kKeyPreviousPage)->visible());
        QVERIFY(dialog->key(SetupSearch::kKeySearch)->visible());
        // The calendar opens on today's month, not on the recorded range. Tests that need May 2008
        // therefore call setYearMonth first.
        const QDate today = QDate::currentDate();
        QCOMPARE(dialog->calendar()->year(), today.year());
        QCOMPARE(dialog->calendar()->month(), today.month());
        QCOMPARE(dialog->slider()->page(), 10);

        dialog.reset();
        QVERIFY(!m_events->hasMonth(2008, 4));
    }

    void confirmRightAfterOpeningSearchesTheFirstRecordedTime()
    {
        auto dialog = open();
        click(*dialog, SetupSearch::kKeySearch);
        QCOMPARE(m_host->played.size(), std::size_t{1});
        // With no control touched, the search time is valid and equals the first recorded time,
        // kFirst.
        QCOMPARE(m_host->played[0], kFirst);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(m_host->statusTexts.empty());
    }

    void typedTimeIsCheckedAgainstTheRange_data()
    {
        QTest::addColumn<vordel::DvrTime>("typed");
        QTest::addColumn<bool>("accepted");
        // Both ends of the range are inclusive; one second before kFirst or after kLast is
        // rejected.
        QTest::newRow("before first") << dvr(2008, 5, 1, 9, 59, 59) << false;
        QTest::newRow("first, inclusive") << dvr(2008, 5, 1, 10, 0, 0) << true;
        QTest::newRow("inside") << dvr(2008, 5, 15, 12, 34, 56) << true;
        QTest::newRow("last, inclusive") << dvr(2008, 5, 31, 18, 30, 0) << true;
        QTest::newRow("after last") << dvr(2008, 5, 31, 18, 30, 1) << false;
        QTest::newRow("another year") << dvr(2010, 5, 15, 12, 0, 0) << false;
    }
    void typedTimeIsCheckedAgainstTheRange()
    {
        QFETCH(vordel::DvrTime, typed);
        QFETCH(bool, accepted);
        auto dialog = open();
        // Any change of a combo box makes the typed time the search time.
        child<QComboBox>(*dialog, "secondCombo")->setCurrentIndex(30);
        QVERIFY(!dialog->searchTimeValid());
        typeTime(*dialog, typed);
        click(*dialog, SetupSearch::kKeySearch);
        if (accepted) {
            QCOMPARE(m_host->played.size(), std::size_t{1});
            QCOMPARE(m_host->played[0], typed);
            QVERIFY(m_host->statusTexts.empty());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        } else {
            QVERIFY(m_host->played.empty());
            // A rejected time posts one status text, plays nothing and leaves the dialog Rejected.
            QCOMPARE(m_host->statusTexts, std::vector<std::string>{"INCORRECT SEARCH TIME"});
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
    }

    void sliderSetsTheSearchTime_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<vordel::DvrTime>("expected");
        // Range 2008/05/01 10:00 .. 2008/05/02 10:00:07: 86,407 seconds.
        QTest::newRow("0") << 0 << dvr(2008, 5, 1, 10, 0, 0);
        // Position p gives kFirst + floor(86407 * p / 100) seconds. 864 s is 14 min 24 s, so
        // 10:14:24; 43203 s is 12 h 0 min 3 s, so 22:00:03; 100 reaches the last time exactly.
        QTest::newRow("1, truncated") << 1 << dvr(2008, 5, 1, 10, 14, 24);  // 864.07 -> 864
        QTest::newRow("50") << 50 << dvr(2008, 5, 1, 22, 0, 3);              // 43203.5 -> 43203
        QTest::newRow("100") << 100 << dvr(2008, 5, 2, 10, 0, 7);
    }
    void sliderSetsTheSearchTime()
    {
        QFETCH(int, position);
        QFETCH(vordel::DvrTime, expected);
        auto dialog = open(kFirst, dvr(2008, 5, 2, 10, 0, 7));
        // Typing a time first makes the search time invalid, so it can only become valid again
        // through the slider.
        typeTime(*dialog, dvr(2008, 5, 1, 11, 0, 0));
        QVERIFY(!dialog->searchTimeValid());
        // One keyboard step to the position, followed by a posted "moved".
        CBitmapSlider* slider = dialog->slider();
        if (position == 0) {
            QTest::keyClick(slider, Qt::Key_Left);
        } else {
            // Placing the slider one below the target and pressing Right leaves exactly one
            // keyboard step to the target position.
            slider->setPos(position - 1);
            QTest::keyClick(slider, Qt::Key_Right);
        }
        // The "moved" notice is posted, so QTRY_VERIFY keeps the event loop running until it has
        // been handled.
        QTRY_VERIFY(dialog->searchTimeValid());
        QCOMPARE(slider->pos(), position);
        QCOMPARE(child<QLabel>(*dialog, "sliderPosition")->text(), QString::number(position));
        // The minute combo shows the mapped time, for example index 14 for position 1 (10:14:24).
        QCOMPARE(child<QComboBox>(*dialog, "minuteCombo")->currentIndex(), int(expected.minute));
        click(*dialog, SetupSearch::kKeySearch);
        QCOMPARE(m_host->played.size(), std::size_t{1});
        QCOMPARE(m_host->played[0], expected);
    }

    void repeatedHourIsRetriedAsDaylightTime_data()
    {
        QTest::addColumn<vordel::DvrTime>("last");
        QTest::addColumn<vordel::DvrTime>("expected");
        // Daylight saving ends 2008/10/20 02:00 display time: 01:00-01:59 repeats.
        QTest::newRow("standard reading past the range") << dvr(2008, 10, 20, 1, 0, 0) << dvr(2008, 10, 20, 0, 30, 0);
        QTest::newRow("standard reading inside") << dvr(2008, 10, 20, 2, 0, 0) << dvr(2008, 10, 20, 1, 30, 0);
    }
    void repeatedHourIsRetriedAsDaylightTime()
    {
        QFETCH(vordel::DvrTime, last);
        QFETCH(vordel::DvrTime, expected);
        // Daylight saving from 03/10 02:00 to 10/20 02:00 with a 60-minute offset, set on the host
        // before the dialog opens.
        TimeZonePacket zone;
        zone.valid = 1;
        zone.startMonth = 3;
        zone.startDay = 10;
        zone.startHour = 2;
        zone.endMonth = 10;
        zone.endDay = 20;
        zone.endHour = 2;
        zone.daylightEnabled = 1;
        zone.daylightOffset = 60;
        m_host->rules.setRules(zone);
        // Confirms the rules themselves treat 01:30 on 10/20 as the repeated hour, so a failure
        // further down points at the dialog and not the rules.
        QVERIFY(m_host->rules.isRepeatedHour(calendarTimeOf(dvr(2008, 10, 20, 1, 30, 0))));

        auto dialog = open(dvr(2008, 10, 19, 0, 0, 0), last);
        typeTime(*dialog, dvr(2008, 10, 20, 1, 30, 0));
        click(*dialog, SetupSearch::kKeySearch);
        QVERIFY(m_host->statusTexts.empty());
        QCOMPARE(m_host->played.size(), std::size_t{1});
        QCOMPARE(m_host->played[0], expected);
    }

    void hiddenKeyShowsTheBackground()
    {
        auto dialog = open();
        QCoreApplication::processEvents();  // the posted redraws of the hidden page keys
        // The unique_ptr owns the bitmap returned by the library call and frees it at the end of
        // the test.
        const std::unique_ptr<platform::Bitmap> background(BLDAPI_GetResourceBitmapHandle(SetupSearch::kBackground));
        QVERIFY(background);
        const platform::Rect rect = dialog->key(SetupSearch::kKeyNextPage)->rect();
        QVERIFY(!rect.isEmpty());
        auto sameAsBackground = [&] {
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    // Only the low 24 colour bits are compared, so a difference in the top byte
                    // alone does not count as a mismatch.
                    if ((dialog->backBuffer().pixel(x, y) & 0xFFFFFFu) != (background->pixel(x, y) & 0xFFFFFFu))
                        return false;
                }
            }
            return true;
        };
        QVERIFY(sameAsBackground());
        // Answers the event request with an empty list so the dialog leaves its wait and enters
        // EventList mode, where the next-page key is drawn.
        m_host->onEventRequest = [&dialog](int, int) {
            dialog->messageWindow().post(msg::UM_EVENT_LIST_READY, 0, 0);
        };
        click(*dialog, SetupSearch::kKeyEventList);
        QCoreApplication::processEvents();
        QVERIFY(!sameAsBackground());
        click(*dialog, SetupSearch::kKeyTimeSearch);
        QCoreApplication::processEvents();
        // Going back to TimeSearch hides the page keys again, and their area shows the background
        // once more.
        QVERIFY(sameAsBackground());
    }

    void escapeDoesNotClose()
    {
        auto dialog = open();
        dialog->show();
        // Escape does not close the dialog; only the Close key does, and it leaves the result
        // Rejected without playing anything.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        click(*dialog, SetupSearch::kKeyClose);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(m_host->played.empty());
    }

    void modesShowTheirControls()
    {
        auto dialog = open();
        // isVisible() is true only for a shown window, so the dialog is shown before the controls
        // of each mode are checked.
        dialog->show();
        // An empty reply (length 0) is enough to end the wait and switch to RecordList mode.
        m_host->onRecordRequest = [&dialog] { dialog->messageWindow().post(msg::UM_RECORD_LIST_READY, 0, 0); };
        click(*dialog, SetupSearch::kKeyRecordList);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::RecordList);
        QVERIFY(child<QTableWidget>(*dialog, "recordList")->isVisible());
        QVERIFY(!child<QComboBox>(*dialog, "dayCombo")->isVisible());
        QVERIFY(!dialog->calendar()->isVisible());

        m_host->onEventRequest = [&dialog](int, int) {
            dialog->messageWindow().post(msg::UM_EVENT_LIST_READY, 0, 0);
        };
        click(*dialog, SetupSearch::kKeyEventList);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::EventList);
        QVERIFY(dialog->calendar()->isVisible());
        QVERIFY(child<QLineEdit>(*dialog, "pageEdit")->isVisible());
        QVERIFY(dialog->key(SetupSearch::kKeyNextPage)->visible());
        QVERIFY(!child<QTableWidget>(*dialog, "recordList")->isVisible());
        QVERIFY(!dialog->slider()->isVisible());

        click(*dialog, SetupSearch::kKeyTimeSearch);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::TimeSearch);
        QVERIFY(dialog->slider()->isVisible());
        QVERIFY(child<QLabel>(*dialog, "sliderPosition")->isVisible());
        QVERIFY(!dialog->calendar()->isVisible());
        QVERIFY(!dialog->key(SetupSearch::kKeyNextPage)->visible());
    }

    void eventDayPagesByHundred()
    {
        auto dialog = open();
        std::vector<std::uint8_t> list;
        // Event i is at hour i / 60, minute i % 60 on May 10, so event 100 is 01:40 and event 105
        // is 01:45. Channel and type are both i % 4. One more event on May 20 marks a second day.
        for (int i = 0; i < 250; ++i)
            appendEvent(list, dvr(2008, 5, 10, i / 60, i % 60, 0), static_cast<std::uint8_t>(i % 4),
                        static_cast<std::uint8_t>(i % 4));
        appendEvent(list, dvr(2008, 5, 20, 8, 0, 0), 3, 2);
        answerEventsWith(*dialog, list);
        // The month is set before the mode switch so that the one request asks for May 2008 and
        // not today's month.
        dialog->calendar()->setYearMonth(2008, 5);
        dialog->show();
        click(*dialog, SetupSearch::kKeyEventList);

        QCOMPARE(m_host->eventRequests, (std::vector<std::pair<int, int>>{{2008, 5}}));
        QCOMPARE(dialog->mode(), SetupSearch::Mode::EventList);
        QVERIFY(dialog->calendar()->isMarked(10));
        QVERIFY(dialog->calendar()->isMarked(20));
        QVERIFY(!dialog->calendar()->isMarked(11));

        auto* rows = child<QTableWidget>(*dialog, "eventList");
        auto* page = child<QLineEdit>(*dialog, "pageEdit");
        pickDay(*dialog, 10);
        QCOMPARE(dialog->selectedDay(), 10);
        // At 100 rows per page, 250 events give pages of 100, 100 and 50.
        QCOMPARE(dialog->pageCount(), 3);
        QCOMPARE(child<QLineEdit>(*dialog, "pageCount")->text(), QStringLiteral("/3"));
        QCOMPARE(rows->rowCount(), 100);
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("1"));
        // Event 1 has channel 1 and is shown as "2", so the channel column is one-based. Types 1,
        // 2 and 3 show as ALARM, MOTION and NO EVENT.
        QCOMPARE(rows->item(1, 1)->text(), QStringLiteral("2"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("EVENT:ALARM"));
        QCOMPARE(rows->item(2, 2)->text(), QStringLiteral("EVENT:MOTION"));
        QCOMPARE(rows->item(3, 2)->text(), QStringLiteral("EVENT:NO EVENT"));
        QCOMPARE(rows->item(0, 3)->text(), QStringLiteral("2008/05/10 00:00:00"));

        click(*dialog, SetupSearch::kKeyNextPage);
        QCOMPARE(page->text(), QStringLiteral("2"));
        QCOMPARE(rows->rowCount(), 100);
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("1"));  // numbering restarts
        QCOMPARE(rows->item(0, 3)->text(), QStringLiteral("2008/05/10 01:40:00"));
        click(*dialog, SetupSearch::kKeyNextPage);
        QCOMPARE(page->text(), QStringLiteral("3"));
        QCOMPARE(rows->rowCount(), 50);
        // Next on the last page leaves the page number and rows as they are.
        click(*dialog, SetupSearch::kKeyNextPage);  // clamped to the count
        QCOMPARE(page->text(), QStringLiteral("3"));
        QCOMPARE(rows->rowCount(), 50);

        // Page edit 0 and Enter shows page 1; a number above the count is clamped.
        page->setText(QStringLiteral("0"));
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(page->text(), QStringLiteral("1"));
        QCOMPARE(dialog->currentPage(), 1);
        QCOMPARE(rows->rowCount(), 100);
        page->setText(QStringLiteral("9"));
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(page->text(), QStringLiteral("3"));
        QCOMPARE(rows->rowCount(), 50);
        // Previous from page 3 gives page 2, where row 5 is event 105.
        click(*dialog, SetupSearch::kKeyPreviousPage);
        QCOMPARE(dialog->currentPage(), 2);

        // Confirming takes the selected event's time unchanged.
        rows->selectRow(5);  // event 105: 01:45
        click(*dialog, SetupSearch::kKeySearch);
        QCOMPARE(m_host->played.size(), std::size_t{1});
        QCOMPARE(m_host->played[0], dvr(2008, 5, 10, 1, 45, 0));
    }

    // The page counts checked here and in eventDayPagesByHundred fit count / 100 + 1: 100 events
    // give 2 pages, 250 give 3.
    void hundredEventsGiveASecondEmptyPage()
    {
        auto dialog = open();
        std::vector<std::uint8_t> list;
        for (int i = 0; i < 100; ++i)
            appendEvent(list, dvr(2008, 5, 3, 1, i / 60, i % 60), 0, 1);
        answerEventsWith(*dialog, list);
        dialog->calendar()->setYearMonth(2008, 5);
        dialog->show();
        click(*dialog, SetupSearch::kKeyEventList);
        pickDay(*dialog, 3);
        QCOMPARE(dialog->pageCount(), 2);
        click(*dialog, SetupSearch::kKeyNextPage);
        QCOMPARE(dialog->currentPage(), 2);
        auto* rows = child<QTableWidget>(*dialog, "eventList");
        QCOMPARE(rows->rowCount(), 0);
        // Nothing selected: the search key does nothing.
        click(*dialog, SetupSearch::kKeySearch);
        QVERIFY(m_host->played.empty());
        QVERIFY(m_host->statusTexts.empty());
    }

    void monthOnDiskIsLoadedWithoutARequest()
    {
        auto dialog = open();
        // The view received the month's list earlier in this dialog session.
        std::vector<std::uint8_t> list;
        appendEvent(list, dvr(2008, 5, 7, 9, 0, 0), 1, 1);
        // The file is written after the dialog has opened. Files from before opening are removed,
        // as the first test shows.
        m_events->beginMonthFile(1, 1, 2008, 5, list);
        dialog->calendar()->setYearMonth(2008, 5);
        click(*dialog, SetupSearch::kKeyEventList);
        QVERIFY(m_host->eventRequests.empty());
        // The month is read from disk, so the wait dialog never starts.
        QVERIFY(!dialog->waitDialog()->running());
        QCOMPARE(dialog->mode(), SetupSearch::Mode::EventList);
        QVERIFY(dialog->calendar()->isMarked(7));
        QCOMPARE(dialog->monthIndex().day(7)->count, 1u);
    }

    void monthChangeSearchesTheNewMonthOnce()
    {
        auto dialog = open();
        std::vector<std::uint8_t> list;
        appendEvent(list, dvr(2008, 6, 2, 9, 0, 0), 1, 1);
        answerEventsWith(*dialog, list);
        dialog->calendar()->setYearMonth(2008, 5);
        dialog->show();
        // ">>" moves to June 2008 and searches it.
        const platform::Rect next = dialog->calendar()->layout().next;
        // The click goes to the midpoint of the ">>" button's rectangle in the calendar layout.
        QTest::mouseClick(dialog->calendar(), Qt::LeftButton, {},
                          QPoint((next.left + next.right) / 2, (next.top + next.bottom) / 2));
        QCOMPARE(m_host->eventRequests, (std::vector<std::pair<int, int>>{{2008, 6}}));
        QVERIFY(dialog->calendar()->isMarked(2));
        // Back on the month later: loaded from disk, no second request.
        click(*dialog, SetupSearch::kKeyTimeSearch);
        // The calendar stays on June across the mode switches, and the file written for June is
        // reused, so the request count stays at 1.
        click(*dialog, SetupSearch::kKeyEventList);
        QCOMPARE(m_host->eventRequests.size(), std::size_t{1});
        QVERIFY(dialog->calendar()->isMarked(2));
    }

    void recordListIsRequestedOncePerDialog()
    {
        auto dialog = open();
        std::vector<std::uint8_t> records;
        appendRecord(records, dvr(2008, 5, 2, 8, 0, 0), dvr(2008, 5, 2, 9, 15, 0));
        appendRecord(records, dvr(2008, 5, 3, 7, 30, 5), dvr(2008, 5, 3, 8, 0, 0));
        // 74 bytes hold two full 32-byte entries; the 10 trailing bytes are ignored.
        records.resize(records.size() + 10, 0);  // a partial entry is not listed
        m_host->onRecordRequest = [&dialog, &records] {
            // The reply carries the byte count and a pointer to the sender's buffer, as the view's
            // list handler would send it.
            dialog->messageWindow().post(msg::UM_RECORD_LIST_READY, records.size(),
                                         reinterpret_cast<platform::LParam>(records.data()));
        };
        click(*dialog, SetupSearch::kKeyRecordList);
        QCOMPARE(m_host->recordRequests, 1);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::RecordList);
        // The sender's buffer may change once the message was handled.
        std::fill(records.begin(), records.end(), std::uint8_t{0});

        auto* rows = child<QTableWidget>(*dialog, "recordList");
        QCOMPARE(rows->rowCount(), 2);
        // Column 0 shows the save time (offset 8) and column 1 the record time (offset 0).
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("2008/05/02 09:15:00"));
        QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("2008/05/02 08:00:00"));

        click(*dialog, SetupSearch::kKeyTimeSearch);
        // Coming back to RecordList reuses the list already shown; no second request is sent.
        click(*dialog, SetupSearch::kKeyRecordList);
        QCOMPARE(m_host->recordRequests, 1);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::RecordList);

        click(*dialog, SetupSearch::kKeySearch);  // nothing selected
        QVERIFY(m_host->played.empty());
        rows->selectRow(1);
        click(*dialog, SetupSearch::kKeySearch);
        QCOMPARE(m_host->played.size(), std::size_t{1});
        // Confirming plays the record time 07:30:05 of row 1, not its save time 08:00:00.
        QCOMPARE(m_host->played[0], dvr(2008, 5, 3, 7, 30, 5));
    }

    void notLoggedInSendsNothingButWaits()
    {
        m_host->loggedIn = false;
        auto dialog = open();
        // The operator closes the wait dialog.
        QTimer::singleShot(0, dialog.get(), [&dialog] { dialog->waitDialog()->reject(); });
        click(*dialog, SetupSearch::kKeyRecordList);
        QCOMPARE(m_host->recordRequests, 0);
        QCOMPARE(dialog->mode(), SetupSearch::Mode::RecordList);
        QVERIFY(!dialog->waitDialog()->running());
    }
};

} // namespace viewer::test

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(viewer::test::SearchDialogTest)
#include "SearchDialogTest.moc"
