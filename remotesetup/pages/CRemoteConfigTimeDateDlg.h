#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vordel::remotesetup {

class CFPSMiniCalendarCtrl;
class DateTimePageLogic;

// The date/time page: the PC's clock and the recorder's clock side by side,
// both ticking once a second, the recorder's time in the picker
// "[yyyy/MM/dd] [HH:mm:ss]" with the year, month and month calendar beside
// it, the zone list and the daylight-saving box, and one line when the
// zone's rule differs from the local time database. Its decisions are the
// DateTimePageModel's; the clock thread's events come back to this window's
// thread before the page reads them.
class CRemoteConfigTimeDateDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    CRemoteConfigTimeDateDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);
    ~CRemoteConfigTimeDateDlg() override;

    QLineEdit* pcClock() const { return m_pcClock; }
    QDateTimeEdit* picker() const { return m_picker; }
    QSpinBox* yearSpin() const { return m_year; }
    QComboBox* monthList() const { return m_month; }
    CFPSMiniCalendarCtrl* calendar() const { return m_calendar; }
    QComboBox* zoneList() const { return m_zones; }
    QCheckBox* daylightBox() const { return m_daylight; }
    QLabel* tzDatabaseNote() const { return m_tzNote; }
    DateTimePageLogic& dateTime();

protected:
    void showValues() override;
    void onSessionEnded() override;

private:
    // Shows the model's state; the controls' own signals are held back.
    void showState();
    // An operator's action on the model, then the page shows the outcome.
    template <class Action>
    void act(Action action);

    QLabel* m_currentLabel;
    QLabel* m_dvrLabel;
    QLabel* m_zoneLabel;
    QLineEdit* m_pcClock;
    QDateTimeEdit* m_picker;
    QSpinBox* m_year;
    QComboBox* m_month;
    CFPSMiniCalendarCtrl* m_calendar;
    QComboBox* m_zones;
    QCheckBox* m_daylight;
    QLabel* m_tzNote;
};

} // namespace vordel::remotesetup
