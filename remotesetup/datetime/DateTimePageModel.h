#pragma once

#include "common/recordertime/CalendarTime.h"
#include "remotesetup/datetime/ClockPacer.h"
#include "remotesetup/datetime/DateTimeClock.h"
#include "remotesetup/datetime/DateTimeSession.h"
#include "remotesetup/datetime/TimeZoneTable.h"
#include "remotesetup/datetime/TzDatabaseCheck.h"
#include "remotesetup/menu/DateTimePageData.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vordel::remotesetup {

using recordertime::CalendarTime;

// What the date/time page shows; a copy taken under the page's lock.
struct DateTimePageState {
    std::size_t zoneIndex = 0;        // the zone list's selection (TimeZoneTable row)
    bool daylightSaving = false;      // the "DST" check box
    bool daylightBoxEnabled = false;  // the box is enabled only when the zone has a rule
    // The recorder's time as shown, in the picker "[yyyy/MM/dd] [HH:mm:ss]";
    // the year edit, the month list and the calendar show its date.
    CalendarTime picker;
    bool recorderTimeKnown = false;  // false until the recorder answered the clock request
    std::string pcClock;             // the PC's clock for the read-only edit, "[yyyy/MM/dd] [HH:mm:ss]"
    bool modified = false;           // UPDATE is enabled exactly while modified
    std::string tzDatabaseNote;      // one line when the zone's rule differs from the local time database
                                     // in the picker's year, else empty
};

// What the clock thread tells the widget. The widget then reads state() on
// its own thread (queue the call, do not block the clock thread on it).
enum class DateTimePageEvent {
    PcClockShown,       // pcClock was set from the PC's clock
    RecorderTimeShown,  // the recorder's clock arrived: picker and recorderTimeKnown changed
    Ticked,             // one second passed: pcClock and picker moved on
};

// Texts and ranges of the page's controls.
struct DateTimePageTexts {
    static constexpr std::string_view kPickerFormat = "[yyyy/MM/dd] [HH:mm:ss]";
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr int kFirstYear = 2000;  // the year spin's and the picker's range
    static constexpr int kLastYear = 2099;
    static constexpr int kYearEditMaxLength = 5;
};

// The replaceable parts of the page; empty ones get the real thing.
struct DateTimePageParts {
    std::function<CalendarTime()> localTime;    // the PC's local time; default: the system clock
    std::shared_ptr<ClockPacer> pacer;          // the clock thread's event; default: EventClockPacer
    TzDatabaseCheck::Loader tzDatabase;         // default: the system's time-zone database
};

// The date/time page without its widgets: the zone table selection, the
// shown recorder time and its conversions, UPDATE, and the clock thread that
// ticks the PC's clock and the recorder's clock once a second.
//
// The widget calls the operator actions and fill/stopClock/update on the UI
// thread and then reads state(); the clock thread raises events through the
// listener. Every action marks the page modified.
class DateTimePageModel {
public:
    using Listener = std::function<void(DateTimePageEvent)>;

    static constexpr std::chrono::milliseconds kReplyPoll{100};
    static constexpr std::chrono::milliseconds kTick{1000};

    explicit DateTimePageModel(Listener listener, DateTimePageParts parts = {});
    // Stops the clock thread.
    ~DateTimePageModel();
    DateTimePageModel(const DateTimePageModel&) = delete;
    DateTimePageModel& operator=(const DateTimePageModel&) = delete;

    // Takes the page buffer the worker filled, selects its zone and
    // daylight-saving flag, clears the modified flag and (re)starts the clock
    // thread, which asks `session` for the recorder's clock. `session` may be
    // null (nothing is asked) and must outlive stopClock().
    void fill(const DateTimePageData& page, DateTimeSession* session);
    // Ends the clock thread at once (the session is closing); joins it.
    void stopClock();
    bool clockRunning() const { return m_clock.running(); }

    DateTimePageState state() const;
    // The page buffer as UPDATE last wrote it (or as filled).
    DateTimePageData pageData() const;

    // The year spin or edit: a year above 1900 moves the picker to that year
    // (kept within the picker's range, same month, day and time).
    void yearChanged(int year);
    // The month list (1 = "Jan"): moves the picker to that month.
    void monthChosen(int month);
    // The operator edited the picker; a year outside 2000..2099 is put back into range.
    void pickerChanged(const CalendarTime& shown);
    // A day clicked on the calendar: the picker gets that day, its time unchanged.
    void calendarDayClicked(int day);
    // The "DST" box: converts the recorder's time again and shows it.
    void daylightSavingClicked(bool on);
    // A zone chosen from the list: converts the recorder's time again and shows it.
    void zoneChosen(std::size_t index);
    // UPDATE: writes the zone, its bias and the daylight-saving flag (the
    // worker's date/time write), converts the picker back to the recorder's
    // base time and sets the recorder's clock to it. Returns the write's result.
    int update();

    // "[yyyy/MM/dd] [HH:mm:ss]" with the time's fields.
    static std::string clockText(const CalendarTime& time);

private:
    void runClock();
    // Converts the recorder's time (or, while unknown, the PC's) into the picker. Caller holds m_mutex.
    void showRecorderTimeLocked();
    void notify(DateTimePageEvent event) const;

    Listener m_listener;
    std::function<CalendarTime()> m_localTime;
    std::shared_ptr<ClockPacer> m_pacer;
    mutable TzDatabaseCheck m_tzCheck;

    mutable std::mutex m_mutex;
    DateTimePageData m_page;                // guarded by m_mutex
    DateTimeSession* m_session = nullptr;   // guarded by m_mutex
    std::size_t m_zoneIndex = 0;            // guarded by m_mutex
    bool m_daylightSaving = false;          // guarded by m_mutex
    CalendarTime m_recorderTime;            // base time; guarded by m_mutex
    bool m_recorderTimeKnown = false;       // guarded by m_mutex
    CalendarTime m_picker;                  // guarded by m_mutex
    CalendarTime m_pcClock;                 // guarded by m_mutex
    bool m_pcClockShown = false;            // guarded by m_mutex
    bool m_modified = false;                // guarded by m_mutex

    DateTimeClock m_clock;  // last member: its thread stops before the rest goes
};

} // namespace vordel::remotesetup
