/*
 * Builds the date/time page over DateTimePageLogic and its DateTimePageModel. Every operator
 * action goes through act, which applies it to the model, reports a user change and redraws with
 * showState. showState takes one state snapshot and writes it into the controls with their signals
 * blocked, so a redraw does not feed back into act. The logic's clock thread reports through a
 * callback that queues showState onto this window's thread. The clock is stopped when the session
 * ends and again in the destructor, before the window goes away.
 */
#include "remotesetup/pages/CRemoteConfigTimeDateDlg.h"

#include "remotesetup/pages/CFPSMiniCalendarCtrl.h"
#include "remotesetup/pages/DateTimePageLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vordel::remotesetup {
namespace {

constexpr QRect kCurrentLabelRect{24, 36, 280, 22};
constexpr QRect kPcClockRect{24, 60, 240, 26};
constexpr QRect kDvrLabelRect{24, 100, 280, 22};
constexpr QRect kPickerRect{24, 124, 240, 26};
constexpr QRect kYearRect{330, 36, 90, 24};
constexpr QRect kMonthRect{428, 36, 80, 24};
constexpr QRect kCalendarRect{330, 66, 290, 190};
constexpr QRect kZoneLabelRect{24, 266, 280, 22};
constexpr QRect kZoneListRect{24, 290, 500, 26};
constexpr QRect kDaylightRect{536, 290, 80, 26};
constexpr QRect kTzNoteRect{24, 320, 600, 22};

// The text is taken by data pointer and size, because a string_view need not end in a terminator.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The picker holds plain calendar times: no zone of the PC shifts them.
QDateTime qDateTime(const CalendarTime& t)
{
    // With Qt::UTC no local offset or daylight-saving gap applies, so a time the PC's own zone
    // would skip or shift still round-trips unchanged.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

// The reverse of qDateTime: it copies the fields as they are, so the model gets what the operator
// set.
CalendarTime calendarTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    return CalendarTime{d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()};
}

} // namespace

CRemoteConfigTimeDateDlg::CRemoteConfigTimeDateDlg(const SetupPageInfo& info, const SetupPageEnv& env,
                                                   QWidget* parent)
    : SetupPageWidget(info, env,
                      std::make_unique<DateTimePageLogic>(env.session,
                                                          [this](DateTimePageEvent) {
                                                              // From the clock thread: read the state here, later.
                                                              QMetaObject::invokeMethod(
                                                                  this, [this] { showState(); }, Qt::QueuedConnection);
                                                          }),
                      parent),
      m_currentLabel(new QLabel(this)), m_dvrLabel(new QLabel(this)), m_zoneLabel(new QLabel(this)),
      m_pcClock(new QLineEdit(this)), m_picker(new QDateTimeEdit(this)), m_year(new QSpinBox(this)),
      m_month(new QComboBox(this)), m_calendar(new CFPSMiniCalendarCtrl(this)), m_zones(new QComboBox(this)),
      m_daylight(new QCheckBox(this)), m_tzNote(new QLabel(this))
{
    m_currentLabel->setObjectName(QStringLiteral("Label3061"));
    m_currentLabel->setGeometry(kCurrentLabelRect);
    m_dvrLabel->setObjectName(QStringLiteral("Label3063"));
    m_dvrLabel->setGeometry(kDvrLabelRect);
    m_zoneLabel->setObjectName(QStringLiteral("Label3062"));
    m_zoneLabel->setGeometry(kZoneLabelRect);

    m_pcClock->setObjectName(QStringLiteral("PcClock4103"));
    m_pcClock->setGeometry(kPcClockRect);
    m_pcClock->setReadOnly(true);
    m_pcClock->setFocusPolicy(Qt::NoFocus);

    m_picker->setObjectName(QStringLiteral("Picker3066"));
    m_picker->setGeometry(kPickerRect);
    // The picker's time spec must match the UTC times from qDateTime, or setDateTime would convert
    // them.
    m_picker->setTimeSpec(Qt::UTC);
    m_picker->setDisplayFormat(latin1(DateTimePageTexts::kPickerFormat));
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& shown) { act([&](DateTimePageModel& m) { m.pickerChanged(calendarTime(shown)); }); });

    m_year->setObjectName(QStringLiteral("Year3068"));
    m_year->setGeometry(kYearRect);
    m_year->setRange(DateTimePageTexts::kFirstYear, DateTimePageTexts::kLastYear);
    m_year->setFocusPolicy(Qt::NoFocus);
    connect(m_year, &QSpinBox::valueChanged, this,
            [this](int year) { act([&](DateTimePageModel& m) { m.yearChanged(year); }); });

    m_month->setObjectName(QStringLiteral("Month3070"));
    m_month->setGeometry(kMonthRect);
    for (const std::string_view month : DateTimePageTexts::kMonths)
        m_month->addItem(latin1(month));
    // activated fires only on an operator choice, unlike currentIndexChanged. The model's months
    // are 1-based, hence index + 1.
    connect(m_month, &QComboBox::activated, this,
            [this](int index) { act([&](DateTimePageModel& m) { m.monthChosen(index + 1); }); });

    m_calendar->setObjectName(QStringLiteral("Calendar3072"));
    m_calendar->setGeometry(kCalendarRect);
    QStringList headings;
    for (const std::string_view day : DateTimePageTexts::kWeekdays)
        headings << latin1(day);
    m_calendar->setWeekdayHeadings(headings);
    connect(m_calendar, &CFPSMiniCalendarCtrl::dayClicked, this,
            [this] { act([&](DateTimePageModel& m) { m.calendarDayClicked(m_calendar->selectedDay()); }); });

    m_zones->setObjectName(QStringLiteral("Zone3071"));
    m_zones->setGeometry(kZoneListRect);
    for (const TimeZoneRow& row : TimeZoneTable::rows())
        m_zones->addItem(latin1(row.name));
    // The zone list is filled in TimeZoneTable::rows() order, so the index passed to zoneChosen is
    // a row of that table.
    connect(m_zones, &QComboBox::activated, this, [this](int index) {
        act([&](DateTimePageModel& m) { m.zoneChosen(static_cast<std::size_t>(index)); });
    });

    m_daylight->setObjectName(QStringLiteral("Dst3073"));
    m_daylight->setGeometry(kDaylightRect);
    // clicked, not toggled, so only an operator click reaches the model, never setChecked from
    // showState.
    connect(m_daylight, &QCheckBox::clicked, this,
            [this](bool on) { act([&](DateTimePageModel& m) { m.daylightSavingClicked(on); }); });

    m_tzNote->setObjectName(QStringLiteral("TzDatabaseNote"));
    m_tzNote->setGeometry(kTzNoteRect);
}

CRemoteConfigTimeDateDlg::~CRemoteConfigTimeDateDlg()
{
    // The clock thread calls back into this window: it ends first.
    dateTime().stopClock();
}

DateTimePageLogic& CRemoteConfigTimeDateDlg::dateTime()
{
    return logicAs<DateTimePageLogic>();
}

template <class Action>
void CRemoteConfigTimeDateDlg::act(Action action)
{
    // The model goes first and the redraw last, so the controls show what the model made of the
    // action, not the raw value the control held.
    action(dateTime().model());
    noteUserChange();
    showState();
}

void CRemoteConfigTimeDateDlg::showValues()
{
    m_currentLabel->setText(skinText(dateTimeCaption::kCurrentDateTime));
    m_dvrLabel->setText(skinText(dateTimeCaption::kDvrTime));
    m_zoneLabel->setText(skinText(dateTimeCaption::kTimeZone));
    m_daylight->setText(skinText(dateTimeCaption::kDst));
    showState();
}

void CRemoteConfigTimeDateDlg::onSessionEnded()
{
    // The destructor stops the clock too, so stopClock runs twice when the session ends before the
    // window closes.
    dateTime().stopClock();
}

void CRemoteConfigTimeDateDlg::showState()
{
    // The state is read once, so every control shows the same snapshot even while the clock thread
    // moves on.
    const DateTimePageState state = dateTime().model().state();
    // The blockers last until the function returns, so the setters below don't call back into act.
    const QSignalBlocker zones(m_zones);
    const QSignalBlocker daylight(m_daylight);
    const QSignalBlocker picker(m_picker);
    const QSignalBlocker year(m_year);
    const QSignalBlocker month(m_month);
    m_zones->setCurrentIndex(static_cast<int>(state.zoneIndex));
    m_daylight->setChecked(state.daylightSaving);
    m_daylight->setEnabled(state.daylightBoxEnabled);
    m_picker->setDateTime(qDateTime(state.picker));
    m_year->setValue(state.picker.year);
    // The month list is 0-based: March, month 3, is item 2.
    m_month->setCurrentIndex(state.picker.month - 1);
    m_calendar->setMonth(state.picker.year, state.picker.month);
    m_calendar->setSelectedDay(state.picker.day);
    m_pcClock->setText(QString::fromStdString(state.pcClock));
    m_tzNote->setText(QString::fromStdString(state.tzDatabaseNote));
}

} // namespace vordel::remotesetup
