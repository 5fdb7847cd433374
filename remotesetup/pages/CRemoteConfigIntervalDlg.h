#pragma once

#include "remotesetup/pages/IntervalPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QComboBox;
class QLabel;

namespace vordel::remotesetup {

class StepSpinBox;

// The interval page (tab "Interval"): the sequence, PIP and spot-monitor
// switching intervals and, by recorder type, either the menu time-out list
// or the event update time. Its numbers change only through their arrows.
class CRemoteConfigIntervalDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    // Menu time-out list texts, in list order (10, 30, 60, 180, 300 s).
    static constexpr std::array<const char*, 5> kTimeoutTexts{"10 SEC", "30 SEC", "1 MIN", "3 MIN", "5 MIN"};

    CRemoteConfigIntervalDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    IntervalPageLogic& page() { return logicAs<IntervalPageLogic>(); }
    void onIntervalChanged(SwitchingInterval which, int seconds);
    void onEventUpdateChanged(int shown);
    void onTimeoutChosen(int index);

    std::array<StepSpinBox*, 3> m_intervals{};
    StepSpinBox* m_eventUpdate = nullptr;
    QComboBox* m_timeout = nullptr;
    std::array<QLabel*, 2> m_eventRows{};    // heading 3145, label 3146
    std::array<QLabel*, 2> m_timeoutRows{};  // heading 3147, label 3148
};

} // namespace vordel::remotesetup
