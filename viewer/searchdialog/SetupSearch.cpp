/*
 * Implements the search dialog, where the operator picks a play-back time in one of three modes:
 * combos and slider, a calendar month's paged event list, or the record list. confirm converts the
 * choice to recorder time, checks it against the recorded range and sends a play request. Keys are
 * ImageButtons drawn into the back buffer m_back, copied to m_screen and painted from there.
 * Button and list-ready messages come through the platform window into onMessage. A list request
 * runs the wait dialog until the list's message ends it, and the event cache is cleared both when
 * the dialog opens and when it closes.
 */
#include "viewer/searchdialog/SetupSearch.h"

#include "common/Messages.h"
#include "linkapi/BLDAPI.h"
#include "platform/qt/QtWindow.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/look/SkinLook.h"
#include "viewer/panels/SkinScreen.h"
#include "viewer/search/EventListRows.h"
#include "viewer/search/EventPaging.h"
#include "viewer/search/EventRecord.h"
#include "viewer/searchdialog/SearchDialogHost.h"
#include "viewer/searchdialog/SearchWaitDialog.h"
#include "viewer/searchwidgets/BitmapImage.h"
#include "viewer/searchwidgets/CBitmapSlider.h"
#include "viewer/searchwidgets/CStaticCalendar.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <span>

namespace viewer {
namespace {

namespace msg = vordel::msg;

// Record-list entries are 32 bytes: fillRecordList reads the record time at byte 0 and the save
// time at byte 8.
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kSaveTimeOffset = 8;

// createKeys makes the keys in this order and links each to the one after it with setNext.
constexpr std::uint32_t kKeys[] = {SetupSearch::kKeyClose,      SetupSearch::kKeyEventList,
                                   SetupSearch::kKeySearch,     SetupSearch::kKeyTimeSearch,
                                   SetupSearch::kKeyRecordList, SetupSearch::kKeyPreviousPage,
                                   SetupSearch::kKeyNextPage};

// Seconds since 1970 of a plain calendar time; before 1970 or out of range counts as 0.
std::int64_t secondsOf(const CalendarTime& time)
{
    return std::max<std::int32_t>(TimeManager::secondsSince1970(time), 0);
}

vordel::DvrTime dvrTimeOf(const CalendarTime& time)
{
    // Each field is copied as it is and narrowed by static_cast; no time-zone rule is applied.
    vordel::DvrTime out;
    out.year = static_cast<std::uint16_t>(time.year);
    out.month = static_cast<std::uint8_t>(time.month);
    out.day = static_cast<std::uint8_t>(time.day);
    out.hour = static_cast<std::uint8_t>(time.hour);
    out.minute = static_cast<std::uint8_t>(time.minute);
    out.second = static_cast<std::uint8_t>(time.second);
    return out;
}

QRect qRectOf(std::uint32_t id)
{
    platform::Rect rect;
    BLDAPI_GetResourceRect(id, &rect);
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

QImage pictureOf(HBITMAP handle)
{
    // The unique_ptr takes ownership of the handle, so the bitmap is freed on return; a null
    // handle gives a null QImage.
    const std::unique_ptr<platform::Bitmap> owned(handle);
    return owned ? toQImage(*owned) : QImage();
}

QTableWidget* makeList(QWidget* parent, const char* name)
{
    auto* list = new QTableWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // One whole row at a time can be selected, so confirm reads its choice from
    // selectedRows().first().
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->verticalHeader()->setVisible(false);
    return list;
}

void addRow(QTableWidget* list, const QStringList& texts)
{
    const int row = list->rowCount();
    list->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
        list->setItem(row, column, new QTableWidgetItem(texts[column]));
}

} // namespace

SetupSearch::SetupSearch(QWidget* view, SearchDialogHost& host, EventManager& events, const vordel::DvrTime& first,
                         const vordel::DvrTime& last)
    : QDialog(view, Qt::Dialog | Qt::FramelessWindowHint)
    , m_host(host)
    , m_events(events)
    , m_window(std::make_unique<platform::QtWindow>(this))
    , m_first(first)
    , m_last(last)
{
    setObjectName(QStringLiteral("SetupSearch"));
    applySkinLook(this);
    setModal(true);
    setMouseTracking(true);
    // Set before createKeys, which gives every key m_window as its owner, so the keys' messages
    // reach onMessage.
    m_window->setHandler([this](const platform::Message& message) { return onMessage(message); });

    // 1-2: clean cache, controls, lists, page 1 of 1.
    m_events.clearAll();
    createControls();
    setUpLists();
    showPage();
    // 3: the calendar shows the computer's current month.
    const QDate today = QDate::currentDate();
    m_calendar->setYearMonth(today.year(), today.month());
    // 4-6: combos, recorded range, search time = first recorded time.
    fillCombos();
    const TimeManager rules = m_host.timeRules();
    // Both ends of the recorded range are converted to display time; only the first is shown in
    // the combos.
    m_firstDisplay = rules.toDisplayTime(calendarTimeOf(m_first)).time;
    m_lastDisplay = rules.toDisplayTime(calendarTimeOf(m_last)).time;
    m_firstEdit->setText(displayText(m_first));
    m_lastEdit->setText(displayText(m_last));
    // m_searchTime is always held in recorder time; marking it valid lets an untouched confirm
    // search from the first recorded time.
    m_searchTime = calendarTimeOf(m_first);
    m_searchTimeValid = true;
    showTimeInCombos(m_firstDisplay);
    // 7: keys, slider, back buffer, place; 8: time search.
    loadBackBuffer();
    createKeys();
    setUpSlider();
    placeOverView(view);
    // enterMode calls show on the page keys through key(), which returns nullptr until createKeys
    // has run.
    enterMode(Mode::TimeSearch);
}

SetupSearch::~SetupSearch()
{
    m_events.clearAll();
    m_keys.clear();
}

platform::Window& SetupSearch::messageWindow()
{
    return *m_window;
}

// Linear search over the keys; it returns nullptr for any other id, which onMessage uses to drop
// clicks from unknown ids.
ImageButton* SetupSearch::key(std::uint32_t id) const
{
    for (const auto& candidate : m_keys) {
        if (candidate->id() == id)
            return candidate.get();
    }
    return nullptr;
}

QString SetupSearch::caption(const char* section, const char* key) const
{
    return m_host.caption(section, key);
}

QString SetupSearch::displayText(const vordel::DvrTime& time) const
{
    // Converts recorder time to display time before formatting, with a four-digit year and
    // two-digit fields.
    const CalendarTime shown = m_host.timeRules().toDisplayTime(calendarTimeOf(time)).time;
    return QString::asprintf("[ %04d/%02d/%02d ] %02d:%02d:%02d", shown.year, shown.month, shown.day, shown.hour,
                             shown.minute, shown.second);
}

void SetupSearch::createControls()
{
    auto readOnlyEdit = [this](const char* name, std::uint32_t rectId) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setGeometry(qRectOf(rectId));
        return edit;
    };
    m_firstEdit = readOnlyEdit("firstTime", 30108);
    m_lastEdit = readOnlyEdit("lastTime", 30109);

    static constexpr const char* kComboNames[6] = {"yearCombo", "monthCombo", "dayCombo",
                                                   "hourCombo", "minuteCombo", "secondCombo"};
    // The combos are year, month, day, hour, minute and second; the i-th combo takes the resource
    // rectangle i ids past the year combo's.
    for (int i = 0; i < 6; ++i) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(kComboNames[i]));
        // The rectangle is the closed box; Qt sizes the drop-down list itself.
        combo->setGeometry(qRectOf(30110 + static_cast<std::uint32_t>(i)));
        // A change made by the operator marks m_searchTime stale so that confirm reads the combos
        // again; fills made by code set m_fillingCombos and leave it valid.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_fillingCombos)
                m_searchTimeValid = false;
        });
        m_combos[i] = combo;
    }

    m_sliderPosition = new QLabel(QStringLiteral("0"), this);
    m_sliderPosition->setObjectName(QStringLiteral("sliderPosition"));
    m_sliderPosition->setGeometry(qRectOf(30116));
    // Drawn on a field of its own, not on the dialog's picture.
    m_sliderPosition->setAlignment(Qt::AlignCenter);
    m_sliderPosition->setForegroundRole(QPalette::Text);
    m_sliderPosition->setBackgroundRole(QPalette::Base);
    m_sliderPosition->setAutoFillBackground(true);

    m_slider = new CBitmapSlider(kSliderId, this);
    m_slider->setObjectName(QStringLiteral("slider"));

    m_calendar = new CStaticCalendar(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    const QRect calendarRect = qRectOf(30120);
    // create takes right and bottom edges, so the calendar always has the fixed size kWidth x
    // kHeight at the rectangle's top-left.
    m_calendar->create(calendarRect.x(), calendarRect.y(), calendarRect.x() + CStaticCalendar::kWidth,
                       calendarRect.y() + CStaticCalendar::kHeight);
    // A new month reloads the marks and the list, and a picked day shows that day's page 1.
    m_calendar->setNotifyTarget([this](std::uint32_t message) {
        if (message == msg::UM_CALENDAR_MONTH)
            onCalendarMonth();
        else if (message == msg::UM_CALENDAR_DAY)
            onCalendarDay();
    });

    m_eventList = makeList(this, "eventList");
    m_eventList->setGeometry(qRectOf(30117));
    m_pageEdit = new QLineEdit(this);
    m_pageEdit->setObjectName(QStringLiteral("pageEdit"));
    // 0 is accepted because EventPaging maps 0 to page 1.
    m_pageEdit->setValidator(new QIntValidator(0, 999999, m_pageEdit));
    m_pageEdit->setGeometry(qRectOf(30118));
    m_pageCountEdit = readOnlyEdit("pageCount", 30119);
    m_recordListView = makeList(this, "recordList");
    m_recordListView->setGeometry(qRectOf(30121));

    m_wait = new SearchWaitDialog(this);
    m_wait->setText(caption("MESSAGE", "WAITING FOR SERVER RESPONSE"));
}

void SetupSearch::setUpLists()
{
    // Column widths in twentieths of the client width, integer division first.
    auto setUp = [](QTableWidget* list, const QStringList& titles, std::initializer_list<int> parts) {
        // Example: a client width of 405 gives a unit of 20, so the event columns are 80, 40, 100
        // and 180 pixels; the parts add up to 20.
        const int unit = (list->width() - 2 * list->frameWidth()) / 20;
        list->setColumnCount(static_cast<int>(titles.size()));
        list->setHorizontalHeaderLabels(titles);
        int column = 0;
        for (int part : parts)
            list->setColumnWidth(column++, unit * part);
    };
    setUp(m_eventList,
          {caption("EVENT", "INDEX"), caption("EVENT", "CH"), caption("EVENT", "TYPE"), caption("EVENT", "TIME")},
          {4, 2, 5, 9});
    setUp(m_recordListView, {caption("EVENT", "SAVE TIME"), caption("EVENT", "RECORD TIME")}, {10, 10});
}

void SetupSearch::fillCombos()
{
    m_fillingCombos = true;
    // Each combo index equals its value minus the first item's value (2000, 1, 1, 0, 0, 0);
    // showTimeInCombos and comboDisplayTime depend on that.
    for (int year = 2000; year <= 2099; ++year)
        m_combos[0]->addItem(QString::asprintf("%04d", year));
    for (int month = 1; month <= 12; ++month)
        m_combos[1]->addItem(QString::asprintf("%02d", month));
    for (int day = 1; day <= 31; ++day)
        m_combos[2]->addItem(QString::asprintf("%02d", day));
    for (int hour = 0; hour <= 23; ++hour)
        m_combos[3]->addItem(QString::asprintf("%02d", hour));
    for (int i = 4; i < 6; ++i) {
        for (int value = 0; value <= 59; ++value)
            m_combos[i]->addItem(QString::asprintf("%02d", value));
    }
    m_fillingCombos = false;
}

void SetupSearch::showTimeInCombos(const CalendarTime& displayTime)
{
    // Showing a time is not the operator's choice: the search time stays valid.
    m_fillingCombos = true;
    // Example: a year past 2099 gives an index of 100 or more, which is not below count, so the
    // year combo is cleared to -1.
    const int indexes[6] = {displayTime.year - 2000, displayTime.month - 1, displayTime.day - 1,
                            displayTime.hour,        displayTime.minute,    displayTime.second};
    for (int i = 0; i < 6; ++i)
        m_combos[i]->setCurrentIndex(indexes[i] < m_combos[i]->count() ? indexes[i] : -1);
    m_fillingCombos = false;
}

CalendarTime SetupSearch::comboDisplayTime() const
{
    // Reverses the index mapping of fillCombos; the result is a display time, not a recorder time.
    CalendarTime time;
    time.year = m_combos[0]->currentIndex() + 2000;
    time.month = m_combos[1]->currentIndex() + 1;
    time.day = m_combos[2]->currentIndex() + 1;
    time.hour = m_combos[3]->currentIndex();
    time.minute = m_combos[4]->currentIndex();
    time.second = m_combos[5]->currentIndex();
    return time;
}

void SetupSearch::createKeys()
{
    for (std::uint32_t id : kKeys) {
        auto button = std::make_unique<ImageButton>();
        button->setId(id);
        button->enable(true);
        button->show(true);
        platform::Rect rect;
        BLDAPI_GetResourceRect(id, &rect);
        button->setRect(rect);
        // Four pictures per key are fetched from resources and handed to the button.
        HBITMAP pictures[4] = {nullptr, nullptr, nullptr, nullptr};
        BLDAPI_GetBtnResourceBitmapHandle(id, &pictures[0], &pictures[1], &pictures[2], &pictures[3]);
        button->setBitmaps(pictures[0], pictures[1], pictures[2], pictures[3]);
        button->setOwner(m_window.get());
        if (!m_keys.empty())
            m_keys.back()->setNext(button.get());
        m_keys.push_back(std::move(button));
    }
    // Keys are drawn into the back buffer first, then one sync copies the whole area to the screen
    // image.
    for (const auto& button : m_keys)
        button->draw(&m_back);
    syncScreen(platform::Rect{0, 0, m_back.width, m_back.height});
}

void SetupSearch::setUpSlider()
{
    m_slider->setChannel(pictureOf(BLDAPI_GetResourceBitmapHandle(kSliderChannel)),
                         pictureOf(BLDAPI_GetResourceBitmapHandle(kSliderChannelLeft)));
    HBITMAP pictures[4] = {nullptr, nullptr, nullptr, nullptr};
    BLDAPI_GetBtnResourceBitmapHandle(kSliderThumb, &pictures[0], &pictures[1], &pictures[2], &pictures[3]);
    // Only the first and third pictures serve as the thumb and its pressed form; the other two are
    // freed at once.
    const QImage thumb = pictureOf(pictures[0]);
    const QImage pressed = pictureOf(pictures[2]);
    DeleteBitmap(pictures[1]);
    DeleteBitmap(pictures[3]);
    m_slider->setThumb(thumb, pressed);
    // The 0..100 range is the percentage of the recorded range that applySliderTime applies.
    m_slider->setRange(0, 100);
    m_slider->setPos(0);
    m_slider->setPage(10);
    m_slider->showFocusRectangle(false);
    m_slider->move(qRectOf(kSliderChannel).topLeft());
    // While dragging, only the number changes; the search time is set on release.
    connect(m_slider, &CBitmapSlider::sliderMoving, this, [this](int, int pos) { showSliderPosition(pos); });
    connect(m_slider, &CBitmapSlider::sliderMoved, this, [this](int, int pos) {
        showSliderPosition(pos);
        applySliderTime(pos);
    });
}

void SetupSearch::loadBackBuffer()
{
    BLDAPI_GetResourceRect(kBackground, &m_rect);
    const std::unique_ptr<platform::Bitmap> background(BLDAPI_GetResourceBitmapHandle(kBackground));
    m_back = makeBackBuffer(background.get(), m_rect.width(), m_rect.height());
    // The screen image has the back buffer's size, so the first full sync fills all of it.
    m_screen = QImage(m_back.width, m_back.height, QImage::Format_RGB32);
    syncScreen(platform::Rect{0, 0, m_back.width, m_back.height});
}

void SetupSearch::placeOverView(QWidget* view)
{
    // The dialog's offset is taken from the view's screen origin, or from the screen's origin when
    // no view is given.
    const QPoint origin = view ? view->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    move(origin + QPoint(m_rect.left, m_rect.top));
    // Kept at least 1 x 1 even when the resource rectangle is empty.
    setFixedSize(std::max(m_rect.width(), 1), std::max(m_rect.height(), 1));
}

void SetupSearch::syncScreen(const platform::Rect& rect)
{
    // The area that copyBackBufferToScreen returns is what update schedules for repainting.
    update(copyBackBufferToScreen(m_back, m_screen, rect));
}

void SetupSearch::redrawKey(ImageButton* button)
{
    // The background goes back under the key first, so a hidden key leaves no trace.
    const platform::Rect& rect = button->rect();
    const std::unique_ptr<platform::Bitmap> background(BLDAPI_GetResourceBitmapHandle(kBackground));
    if (background) {
        platform::Bitmap piece;
        piece.format = platform::Bitmap::Format::Bgr24;
        piece.width = std::max(rect.width(), 0);
        piece.height = std::max(rect.height(), 0);
        // 24-bit rows are padded to a multiple of 4 bytes: a width of 10 gives 30 bytes and a
        // stride of 32.
        piece.stride = (piece.width * 3 + 3) & ~3;
        piece.pixels.assign(static_cast<std::size_t>(piece.stride) * static_cast<std::size_t>(piece.height), 0);
        // Blitting at the negative key origin leaves exactly the background under the key in the
        // piece.
        blit(*background, piece, -rect.left, -rect.top, background->width, background->height);
        blit(piece, m_back, rect.left, rect.top, piece.width, piece.height);
    }
    if (button->visible())
        button->draw(&m_back);
    syncScreen(rect);
}

platform::LResult SetupSearch::onMessage(const platform::Message& message)
{
    switch (message.id) {
    case msg::UM_BUTTON_CLICK:
        // Clicks whose id is not one of this dialog's keys are dropped.
        if (key(static_cast<std::uint32_t>(message.wParam)))
            onKey(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::UM_BUTTON_REDRAW: {
        // wParam carries a button pointer; it is redrawn only when it matches one of this dialog's
        // keys.
        auto* target = reinterpret_cast<ImageButton*>(message.wParam);
        for (const auto& candidate : m_keys) {
            if (candidate.get() == target)
                redrawKey(target);
        }
        return 0;
    }
    case msg::UM_BUTTON_DRAWN:
        // lParam points to the rectangle that was drawn; 0 means there is nothing to sync.
        if (message.lParam != 0)
            syncScreen(*reinterpret_cast<const platform::Rect*>(message.lParam));
        return 0;
    case msg::WM_TIMER:
        ImageButton::onRepeatTimer(static_cast<std::uint32_t>(message.wParam));
        return 0;
    case msg::UM_EVENT_LIST_READY:
        // wParam is the list's size in bytes; 0 means no list arrived.
        onEventListReady(message.wParam);
        return 0;
    case msg::UM_RECORD_LIST_READY:
        // size and a pointer to the sender's buffer, which onRecordListReady copies.
        onRecordListReady(message.wParam, message.lParam);
        return 0;
    default:
        return 0;
    }
}

void SetupSearch::onKey(std::uint32_t id)
{
    switch (id) {
    case kKeyClose:
        reject();
        break;
    case kKeyEventList:
        searchCalendarMonth();
        break;
    case kKeySearch:
        confirm();
        break;
    case kKeyTimeSearch:
        enterMode(Mode::TimeSearch);
        break;
    case kKeyRecordList:
        // requestRecordList may run the modal wait, so the mode switches only after the list
        // arrives or the wait is closed.
        requestRecordList();
        enterMode(Mode::RecordList);
        break;
    case kKeyPreviousPage:
        turnPage(static_cast<int>(EventPaging::PageKey::Previous));
        break;
    case kKeyNextPage:
        turnPage(static_cast<int>(EventPaging::PageKey::Next));
        break;
    default:
        break;
    }
}

void SetupSearch::enterMode(Mode mode)
{
    m_mode = mode;
    // Each control belongs to one mode; record-list mode shows only the record list view.
    const bool time = mode == Mode::TimeSearch;
    const bool events = mode == Mode::EventList;
    for (QComboBox* combo : m_combos)
        combo->setVisible(time);
    m_slider->setVisible(time);
    m_sliderPosition->setVisible(time);
    m_calendar->setVisible(events);
    m_eventList->setVisible(events);
    m_pageEdit->setVisible(events);
    m_pageCountEdit->setVisible(events);
    key(kKeyPreviousPage)->show(events);
    key(kKeyNextPage)->show(events);
    m_recordListView->setVisible(mode == Mode::RecordList);
}

void SetupSearch::searchCalendarMonth()
{
    const int year = m_calendar->year();
    const int month = m_calendar->month();
    // A cached month loads its index at once; otherwise the request is sent, and the wait runs
    // even when not logged in, until the operator closes it.
    if (m_events.hasMonth(year, month)) {
        m_index = MonthIndex{};
        m_events.loadIndex(year, month, m_index);
        markCalendar();
    } else {
        if (m_host.searchLoggedIn())
            m_host.sendEventListRequest(year, month);
        // The list's message ends the wait and loads the month.
        m_wait->run();
    }
    // Reached after any wait has ended, so the list's marks are already set.
    enterMode(Mode::EventList);
}

void SetupSearch::markCalendar()
{
    // A day is marked when its index entry holds at least one record.
    std::array<bool, 31> marks{};
    for (int day = 1; day <= MonthIndex::kDays; ++day)
        marks[static_cast<std::size_t>(day - 1)] = m_index.day(day)->count != 0;
    m_calendar->setMarks(marks);
    m_calendar->update();
}

void SetupSearch::onCalendarMonth()
{
    // Clearing the selected day keeps onCalendarDay from skipping the same day number in the new
    // month.
    m_selectedDay = 0;
    m_page = 1;
    m_pageCount = 1;
    showPage();
    m_eventList->setRowCount(0);
    searchCalendarMonth();
}

void SetupSearch::onCalendarDay()
{
    const int day = m_calendar->selectedDay();
    const DayIndexEntry* entry = m_index.day(day);
    // Re-picking the shown day, or a day outside 1..31, changes nothing.
    if (day == m_selectedDay || !entry)
        return;
    // Example: 250 records give 3 pages, and exactly 100 records give 2.
    m_pageCount = EventPaging::pageCount(entry->count);
    m_page = 1;
    showPage();
    m_selectedDay = day;
    m_records = m_events.readPage(1, day, m_pageBuffer);
    fillEventList();
}

void SetupSearch::onEventListReady(platform::WParam bytes)
{
    m_wait->end();
    // With no list, the previous index and marks stay as they were.
    if (bytes == 0)
        return;
    m_index = MonthIndex{};
    // Loads the calendar's current month, the one that searchCalendarMonth requested.
    m_events.loadIndex(m_calendar->year(), m_calendar->month(), m_index);
    markCalendar();
}

void SetupSearch::onRecordListReady(platform::WParam size, platform::LParam data)
{
    m_wait->end();
    if (size == 0 || data == 0)
        return;
    // The buffer stays the sender's: keep a copy.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    m_recordList.assign(bytes, bytes + size);
    fillRecordList();
}

void SetupSearch::requestRecordList()
{
    // The list is requested once per dialog; later presses only switch to the kept list.
    if (m_recordListRequested)
        return;
    if (m_host.searchLoggedIn())
        m_host.sendRecordListRequest();
    // Set even when nothing was sent, so no later request is made.
    m_recordListRequested = true;
    m_wait->run();
}

void SetupSearch::showPage()
{
    m_pageEdit->setText(QString::number(m_page));
    m_pageCountEdit->setText(QString::asprintf("/%d", m_pageCount));
}

void SetupSearch::fillEventList()
{
    m_eventList->setRowCount(0);
    // Only the first m_records records of the page buffer become rows.
    const auto rows = eventListRows(m_pageBuffer, m_records, m_host.timeRules());
    for (const EventListRow& row : rows) {
        addRow(m_eventList, {QString::fromStdString(row.index), QString::fromStdString(row.channel),
                             m_host.caption("EVENT", row.typeKey), QString::fromStdString(row.time)});
    }
}

void SetupSearch::fillRecordList()
{
    m_recordListView->setRowCount(0);
    const TimeManager rules = m_host.timeRules();
    const std::span<const std::uint8_t> all(m_recordList);
    // Only whole 32-byte entries are listed: 70 bytes give 2 rows, and the last 6 bytes are
    // ignored.
    for (std::size_t at = 0; at + kEntrySize <= all.size(); at += kEntrySize) {
        const auto record = vordel::DvrTime::decode(all.subspan(at));
        const auto saved = vordel::DvrTime::decode(all.subspan(at + kSaveTimeOffset));
        auto shown = [&rules](const vordel::DvrTime& time) {
            return QString::fromStdString(formatListTime(rules.toDisplayTime(calendarTimeOf(time)).time));
        };
        addRow(m_recordListView, {shown(*saved), shown(*record)});
    }
}

void SetupSearch::turnPage(int key)
{
    // toInt gives 0 for an empty edit, which EventPaging reads as page 1.
    const int typed = m_pageEdit->text().toInt();
    const EventPaging::PageTurn turn =
        EventPaging::turnPage(static_cast<EventPaging::PageKey>(key), typed, m_page, m_pageCount);
    // The edit is rewritten even when the page stays the same, so a typed 9 with 3 pages shows 3.
    m_pageEdit->setText(QString::number(turn.page));
    if (turn.page == m_page)
        return;
    m_page = turn.page;
    // Only a real page change reads the file again and refills the list.
    m_records = m_events.readPage(m_page, m_selectedDay, m_pageBuffer);
    fillEventList();
}

void SetupSearch::showSliderPosition(int position)
{
    m_sliderPosition->setText(QString::number(position));
}

void SetupSearch::applySliderTime(int position)
{
    const std::int64_t first = secondsOf(calendarTimeOf(m_first));
    const std::int64_t last = secondsOf(calendarTimeOf(m_last));
    // Example: a range of 10,000 seconds at position 25 gives 2,500 seconds past the first time,
    // truncated toward zero.
    const double step = static_cast<double>(last - first) / 100.0 * position;
    const std::int64_t at = first + static_cast<std::int64_t>(std::trunc(step));
    // The search time stays in recorder time; the combos show it converted to display time.
    m_searchTime = TimeManager::dateTimeOf(static_cast<std::int32_t>(at));
    m_searchTimeValid = true;
    showTimeInCombos(m_host.timeRules().toDisplayTime(m_searchTime).time);
}

void SetupSearch::confirm()
{
    const std::int64_t first = secondsOf(calendarTimeOf(m_first));
    const std::int64_t last = secondsOf(calendarTimeOf(m_last));
    // Both ends count as inside the range.
    auto outside = [first, last](const CalendarTime& time) {
        const std::int64_t at = secondsOf(time);
        return at < first || at > last;
    };

    if (m_mode == Mode::TimeSearch) {
        // A stale search time means the operator changed the combos: their display time is read
        // back, first as standard time.
        if (!m_searchTimeValid) {
            const TimeManager rules = m_host.timeRules();
            const CalendarTime typed = comboDisplayTime();
            const bool repeated = rules.isRepeatedHour(typed);
            m_searchTime = rules.toRecorderTime(typed, false);
            // The repeated hour: a standard reading past the range is retried as daylight time.
            if (outside(m_searchTime) && repeated) {
                // Daylight is preferred only when the standard reading falls after the last
                // recorded time; before the first, the retry gives the same standard reading.
                const bool preferDaylight = first <= last && last < secondsOf(m_searchTime);
                m_searchTime = rules.toRecorderTime(typed, preferDaylight);
            }
        }
    } else if (m_mode == Mode::EventList) {
        const auto rows = m_eventList->selectionModel()->selectedRows();
        // A selected row beyond the records actually read is ignored.
        if (rows.isEmpty() || rows.first().row() >= m_records)
            return;
        const auto offset = static_cast<std::size_t>(rows.first().row()) * kEntrySize;
        const auto record = EventRecord::decode(std::span<const std::uint8_t>(m_pageBuffer).subspan(offset));
        m_searchTime = calendarTimeOf(record->time);
    } else {
        const auto rows = m_recordListView->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        const auto offset = static_cast<std::size_t>(rows.first().row()) * kEntrySize;
        // A row whose entry is not whole in the kept list is ignored.
        if (offset + kEntrySize > m_recordList.size())
            return;
        // The search uses the record time at byte 0 of the entry, not the save time.
        const auto time = vordel::DvrTime::decode(std::span<const std::uint8_t>(m_recordList).subspan(offset));
        m_searchTime = calendarTimeOf(*time);
    }

    if (outside(m_searchTime)) {
        // Out of range: the dialog stays open with a status message and sends nothing.
        m_host.addStatusText("INCORRECT SEARCH TIME");
        return;
    }
    // The request is sent before accept closes the dialog; its result does not stop the close.
    m_host.sendPlayFromTime(dvrTimeOf(m_searchTime));
    accept();
}

void SetupSearch::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter applies the page edit in every mode.
        turnPage(static_cast<int>(EventPaging::PageKey::Enter));
        event->accept();
        return;
    case Qt::Key_Escape:
        // The dialog closes only by its close key.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SetupSearch::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the damaged rectangles are copied from the screen image.
    for (const QRect& area : event->region())
        painter.drawImage(area.topLeft(), m_screen, area);
}

void SetupSearch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Every key gets the point and the back buffer to draw its pressed state into.
    for (const auto& target : m_keys)
        target->pointerDown(at.x(), at.y(), false, &m_back);
}

void SetupSearch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (const auto& target : m_keys)
        target->pointerUp(at.x(), at.y(), false, &m_back);
}

void SetupSearch::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Moves arrive without a pressed button because the constructor turns mouse tracking on.
    for (const auto& target : m_keys)
        target->pointerMove(at.x(), at.y(), false, &m_back);
}

} // namespace viewer
