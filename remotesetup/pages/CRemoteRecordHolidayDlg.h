#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace vordel::widgets {
class CMagicList;
}

namespace vordel::remotesetup {

class CFPSMiniCalendarCtrl;
class HolidayPageLogic;

// The record holiday page: the year and month the calendar shows, the
// calendar whose marked days are the holidays of that month, the list of
// holidays on CMagicList (sortable by a header click), DEL and DEL ALL.
// Its decisions are HolidayPageLogic's.
class CRemoteRecordHolidayDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> kColumnWidths{30, 100, 100, 84};

    CRemoteRecordHolidayDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

    QSpinBox* yearSpin() const { return m_year; }
    QComboBox* monthList() const { return m_month; }
    CFPSMiniCalendarCtrl* calendar() const { return m_calendar; }
    widgets::CMagicList* list() const { return m_list; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* deleteAllButton() const { return m_deleteAll; }

protected:
    void showValues() override;
    // The list's order (a header click may have sorted it) is the order UPDATE writes.
    void collectValues() override;

private:
    HolidayPageLogic& holiday();
    void showList();
    void showMonth();
    void takeListOrder();

    QSpinBox* m_year;
    QComboBox* m_month;
    CFPSMiniCalendarCtrl* m_calendar;
    widgets::CMagicList* m_list;
    QPushButton* m_delete;
    QPushButton* m_deleteAll;
};

} // namespace vordel::remotesetup
