#pragma once

#include "common/DvrTime.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "viewer/search/EventManager.h"
#include "viewer/search/MonthIndex.h"
#include "viewer/session/TimeManager.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform {
class QtWindow;
}

namespace viewer {

class CBitmapSlider;
class CStaticCalendar;
class ImageButton;
class SearchDialogHost;
class SearchWaitDialog;

// The search dialog: the operator picks where playback starts, by a typed or
// slider time between the first and last recorded moment (mode 0), by an
// event of a month's event list browsed on a calendar (mode 1) or by a
// recording of the record list (mode 2). Confirming sends the search request
// and closes the dialog. Runs modally over the view; window thread only.
class SetupSearch final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { TimeSearch = 0, EventList = 1, RecordList = 2 };

    // Resource numbers of the dialog's background and keys.
    static constexpr std::uint32_t kBackground = 10004;
    static constexpr std::uint32_t kSliderChannel = 10005;
    static constexpr std::uint32_t kSliderChannelLeft = 10006;
    static constexpr std::uint32_t kSliderThumb = 20616;
    static constexpr std::uint32_t kKeyClose = 20600;
    static constexpr std::uint32_t kKeyEventList = 20604;
    static constexpr std::uint32_t kKeySearch = 20608;
    static constexpr std::uint32_t kKeyTimeSearch = 20612;
    static constexpr std::uint32_t kKeyRecordList = 20620;
    static constexpr std::uint32_t kKeyPreviousPage = 20624;
    static constexpr std::uint32_t kKeyNextPage = 20628;
    static constexpr int kSliderId = 245;

    // Opens the dialog over `view` for the recorded range [first, last]
    // (recorder times as received): clears the local event files and sets up
    // every control in time-search mode.
    SetupSearch(QWidget* view, SearchDialogHost& host, EventManager& events, const vordel::DvrTime& first,
                const vordel::DvrTime& last);
    // Clears the local event files.
    ~SetupSearch() override;

    // The dialog's message window: the view posts UM_EVENT_LIST_READY and
    // UM_RECORD_LIST_READY here; the keys post their clicks here.
    platform::Window& messageWindow();

    Mode mode() const { return m_mode; }
    bool searchTimeValid() const { return m_searchTimeValid; }
    // The search time (recorder time) as last set.
    const CalendarTime& searchTime() const { return m_searchTime; }
    int currentPage() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    int selectedDay() const { return m_selectedDay; }
    const MonthIndex& monthIndex() const { return m_index; }
    bool recordListRequested() const { return m_recordListRequested; }
    ImageButton* key(std::uint32_t id) const;
    CStaticCalendar* calendar() const { return m_calendar; }
    CBitmapSlider* slider() const { return m_slider; }
    SearchWaitDialog* waitDialog() const { return m_wait; }
    const platform::Bitmap& backBuffer() const { return m_back; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createControls();
    void setUpLists();
    void fillCombos();
    void showTimeInCombos(const CalendarTime& displayTime);
    CalendarTime comboDisplayTime() const;
    void createKeys();
    void setUpSlider();
    void loadBackBuffer();
    void syncScreen(const platform::Rect& rect);
    void placeOverView(QWidget* view);

    platform::LResult onMessage(const platform::Message& message);
    void onKey(std::uint32_t id);
    void enterMode(Mode mode);
    void searchCalendarMonth();
    void markCalendar();
    void onCalendarMonth();
    void onCalendarDay();
    void onEventListReady(platform::WParam bytes);
    void onRecordListReady(platform::WParam size, platform::LParam data);
    void requestRecordList();
    void showPage();
    void fillEventList();
    void fillRecordList();
    void turnPage(int key);
    void applySliderTime(int position);
    void showSliderPosition(int position);
    void confirm();
    void redrawKey(ImageButton* button);
    QString caption(const char* section, const char* key) const;
    QString displayText(const vordel::DvrTime& time) const;

    SearchDialogHost& m_host;
    EventManager& m_events;
    std::unique_ptr<platform::QtWindow> m_window;
    Mode m_mode = Mode::TimeSearch;

    vordel::DvrTime m_first;
    vordel::DvrTime m_last;
    CalendarTime m_firstDisplay;
    CalendarTime m_lastDisplay;
    CalendarTime m_searchTime;  // recorder time
    bool m_searchTimeValid = false;
    bool m_fillingCombos = false;

    int m_selectedDay = 0;
    int m_page = 1;
    int m_pageCount = 1;
    int m_records = 0;
    MonthIndex m_index;
    EventManager::PageBuffer m_pageBuffer{};

    std::vector<std::uint8_t> m_recordList;
    bool m_recordListRequested = false;

    // Controls.
    QLineEdit* m_firstEdit = nullptr;        // 210
    QLineEdit* m_lastEdit = nullptr;         // 211
    QComboBox* m_combos[6] = {};             // 212-217
    QLabel* m_sliderPosition = nullptr;      // 225
    CBitmapSlider* m_slider = nullptr;       // 245
    CStaticCalendar* m_calendar = nullptr;   // 259
    QTableWidget* m_eventList = nullptr;     // 239
    QLineEdit* m_pageEdit = nullptr;         // 258
    QLineEdit* m_pageCountEdit = nullptr;    // 260
    QTableWidget* m_recordListView = nullptr;  // 240
    SearchWaitDialog* m_wait = nullptr;

    platform::Rect m_rect;
    platform::Bitmap m_back;  // 24-bit back buffer
    QImage m_screen;          // its screen copy
    std::vector<std::unique_ptr<ImageButton>> m_keys;
};

} // namespace viewer
