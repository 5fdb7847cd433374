/*
 * Keeps the date/time page's state under one mutex and runs its clock thread. fill() stops any
 * running thread, takes the page buffer and session, and starts runClock, which shows the PC's
 * time, asks the recorder for its clock, polls for the answer every kReplyPoll and then moves the
 * PC, picker and recorder times on by one second per tick. The operator actions change the picker,
 * zone or flag under the lock and mark the page modified; the zone and daylight-saving actions
 * convert the recorder's base time into the shown picker, and update() converts the picker back
 * and writes it through the session.
 */
#include "remotesetup/datetime/DateTimePageModel.h"

#include "common/recordertime/Calendar.h"
#include "remotesetup/datetime/EventClockPacer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace vordel::remotesetup {
namespace {

constexpr std::size_t kGmtZone = 31;  // "(GMT) Casablanca, Monrovia, Reykjavik": no bias, no rule

CalendarTime systemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so a tm with year 124 and month 2 becomes March
    // 2024.
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec};
}

CalendarTime calendarTimeOf(const SetupTime& t)
{
    return CalendarTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

SetupTime setupTimeOf(const CalendarTime& t)
{
    return SetupTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// The same date in another year or month, the day cut to the month's length
// (a picker cannot hold February 30th).
CalendarTime movedTo(CalendarTime t, int year, int month)
{
    t.year = year;
    t.month = month;
    // E.g. March 31st moved to February 2023 becomes February 28th, with the time kept.
    t.day = std::min(t.day, recordertime::daysInMonth(year, month));
    return t;
}

int pickerYear(int year)
{
    // E.g. 1999 becomes 2000 and 2150 becomes 2099.
    return std::clamp(year, DateTimePageTexts::kFirstYear, DateTimePageTexts::kLastYear);
}

// The zone the page selects for the recorder's stored index: an index past
// the table (a recorder fault) falls back to the first row with the stored bias.
std::size_t zoneIndexFor(const DateTimePageData& page)
{
    if (page.zoneIndex() < TimeZoneTable::kZoneCount)
        return page.zoneIndex();
    // When no row has the stored bias either, the GMT row is chosen.
    return TimeZoneTable::indexForBias(page.biasMinutes()).value_or(kGmtZone);
}

} // namespace

// m_clock is built on *m_pacer, which is declared and so constructed earlier; an empty part gets
// the system clock or a new EventClockPacer.
DateTimePageModel::DateTimePageModel(Listener listener, DateTimePageParts parts)
    : m_listener(std::move(listener)),
      m_localTime(parts.localTime ? std::move(parts.localTime) : systemLocalTime),
      m_pacer(parts.pacer ? std::move(parts.pacer) : std::make_shared<EventClockPacer>()),
      m_tzCheck(std::move(parts.tzDatabase)),
      m_clock(*m_pacer)
{
    // A fresh picker shows the PC's time, like the standard control.
    m_picker = m_localTime();
}

DateTimePageModel::~DateTimePageModel()
{
    // Joins the clock thread before any member is destroyed, since runClock uses the mutex, the
    // listener and the local-time source.
    m_clock.stop();
}

void DateTimePageModel::fill(const DateTimePageData& page, DateTimeSession* session)
{
    // Stopping first means no thread reads m_session while it is replaced; the new thread starts
    // only after the lock is released.
    m_clock.stop();
    {
        std::lock_guard lock(m_mutex);
        m_page = page;
        m_session = session;
        m_zoneIndex = zoneIndexFor(page);
        m_daylightSaving = page.daylightSaving() != 0;
        // A new session's recorder answers afresh.
        m_recorderTimeKnown = false;
        m_modified = false;
    }
    m_clock.start([this] { runClock(); });
}

void DateTimePageModel::stopClock()
{
    m_clock.stop();
}

DateTimePageState DateTimePageModel::state() const
{
    DateTimePageState s;
    {
        std::lock_guard lock(m_mutex);
        s.zoneIndex = m_zoneIndex;
        s.daylightSaving = m_daylightSaving;
        // m_zoneIndex stays within the table, because fill picks it through zoneIndexFor and
        // zoneChosen refuses larger indexes.
        s.daylightBoxEnabled = TimeZoneTable::row(m_zoneIndex)->rule.has_value();
        s.picker = m_picker;
        s.recorderTimeKnown = m_recorderTimeKnown;
        // Empty until the clock thread has read the PC's clock once.
        s.pcClock = m_pcClockShown ? clockText(m_pcClock) : std::string();
        s.modified = m_modified;
    }
    // The note is worked out after the lock is released, from the copied zone and picker year.
    s.tzDatabaseNote = m_tzCheck.noteFor(*TimeZoneTable::row(s.zoneIndex), s.picker.year);
    return s;
}

DateTimePageData DateTimePageModel::pageData() const
{
    std::lock_guard lock(m_mutex);
    return m_page;
}

void DateTimePageModel::yearChanged(int year)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    // Years at or below kUnknownYear are ignored but still mark the page modified; e.g. 2150 moves
    // the picker to 2099, and February 29th 2024 moved to 2023 becomes February 28th.
    if (year > SetupTime::kUnknownYear && year != m_picker.year)
        m_picker = movedTo(m_picker, pickerYear(year), m_picker.month);
}

void DateTimePageModel::monthChosen(int month)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    // A month outside 1 to 12, or the month already shown, leaves the picker as it is.
    if (month >= 1 && month <= 12 && month != m_picker.month)
        m_picker = movedTo(m_picker, m_picker.year, month);
}

void DateTimePageModel::pickerChanged(const CalendarTime& shown)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    // An invalid time only marks the page modified.
    if (!shown.valid())
        return;
    m_picker = movedTo(shown, pickerYear(shown.year), shown.month);
}

void DateTimePageModel::calendarDayClicked(int day)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    // The day is checked against the picker's own month, so 31 is refused while the picker shows
    // April.
    if (day >= 1 && day <= recordertime::daysInMonth(m_picker.year, m_picker.month))
        m_picker.day = day;
}

void DateTimePageModel::daylightSavingClicked(bool on)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    m_daylightSaving = on;
    // The shown time is converted again from the recorder's base time with the new flag.
    showRecorderTimeLocked();
}

void DateTimePageModel::zoneChosen(std::size_t index)
{
    std::lock_guard lock(m_mutex);
    m_modified = true;
    // An index past the table marks the page modified but keeps the current zone.
    if (index >= TimeZoneTable::kZoneCount)
        return;
    m_zoneIndex = index;
    showRecorderTimeLocked();
}

int DateTimePageModel::update()
{
    DateTimePageData page;
    DateTimeSession* session = nullptr;
    CalendarTime base;
    {
        std::lock_guard lock(m_mutex);
        m_page.setDaylightSaving(m_daylightSaving ? 1 : 0);
        m_page.setZoneIndex(static_cast<std::uint8_t>(m_zoneIndex));
        m_page.setBiasMinutes(TimeZoneTable::row(m_zoneIndex)->biasMinutes);
        // The picker is converted back to the recorder's base time, which also becomes
        // m_recorderTime, so later ticks and conversions start from it.
        base = TimeZoneTable::baseTime(*TimeZoneTable::row(m_zoneIndex), m_daylightSaving, m_picker);
        m_recorderTime = base;
        m_recorderTimeKnown = true;
        page = m_page;
        // The session calls run after the lock is released, so the clock thread can keep ticking
        // during the write.
        session = m_session;
    }
    int result = 0;
    if (session) {
        result = session->writeDateTime(page);
        // Only the section write's result is returned to the caller.
        session->requestClock(TimeRequestMode::Set, setupTimeOf(base));
    }
    std::lock_guard lock(m_mutex);
    // Cleared even without a session, in which case the result stays 0.
    m_modified = false;
    return result;
}

std::string DateTimePageModel::clockText(const CalendarTime& t)
{
    char text[64];
    // E.g. 2024-03-05 07:08:09 gives "[2024/03/05] [07:08:09]".
    std::snprintf(text, sizeof text, "[%04d/%02d/%02d] [%02d:%02d:%02d]", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

void DateTimePageModel::runClock()
{
    DateTimeSession* session = nullptr;
    // The PC's time is read outside the lock, and the same reading goes into the clock request.
    CalendarTime pcNow = m_localTime();
    {
        std::lock_guard lock(m_mutex);
        m_pcClock = pcNow;
        m_pcClockShown = true;
        // The session is read once; fill stops this thread before it changes m_session.
        session = m_session;
    }
    notify(DateTimePageEvent::PcClockShown);
    if (session)
        session->requestClock(TimeRequestMode::Query, setupTimeOf(pcNow));

    // Poll for the recorder's answer; without one the picker is never filled.
    while (true) {
        // A signalled pacer or the stop flag ends the thread, even before any answer has come.
        if (m_clock.waitForStop(kReplyPoll))
            return;
        const SetupTime reply = session ? session->recorderTime() : SetupTime{};
        // A reply with an unknown year or invalid fields is skipped and polling goes on.
        if (!reply.known() || !calendarTimeOf(reply).valid())
            continue;
        {
            std::lock_guard lock(m_mutex);
            m_recorderTime = calendarTimeOf(reply);
            m_recorderTimeKnown = true;
            showRecorderTimeLocked();
        }
        notify(DateTimePageEvent::RecorderTimeShown);
        break;
    }

    // After the answer, each kTick adds one second to all three times instead of reading any clock
    // again.
    while (!m_clock.waitForStop(kTick)) {
        {
            std::lock_guard lock(m_mutex);
            m_pcClock = m_pcClock.plusSeconds(1);
            m_picker = m_picker.plusSeconds(1);
            m_recorderTime = m_recorderTime.plusSeconds(1);
        }
        notify(DateTimePageEvent::Ticked);
    }
}

void DateTimePageModel::showRecorderTimeLocked()
{
    // Until the recorder answers, the PC's time stands in for its clock.
    const CalendarTime base = m_recorderTimeKnown ? m_recorderTime : m_localTime();
    // An invalid conversion leaves the picker unchanged.
    const CalendarTime shown = TimeZoneTable::shownTime(*TimeZoneTable::row(m_zoneIndex), m_daylightSaving, base);
    if (shown.valid())
        m_picker = shown;
}

void DateTimePageModel::notify(DateTimePageEvent event) const
{
    // Every caller has released m_mutex first, so a listener that reads state() does not wait on a
    // lock its own thread holds.
    if (m_listener)
        m_listener(event);
}

} // namespace vordel::remotesetup
