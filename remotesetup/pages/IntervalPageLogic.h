#pragma once

#include "remotesetup/pages/MenuPageLogic.h"

#include <cstdint>

namespace vordel::remotesetup {

// The three monitor switching intervals of the interval page.
enum class SwitchingInterval { Sequence, Pip, Spot };

// Which of its two lower rows the interval page shows for a recorder type.
enum class IntervalRows {
    MenuTimeout,  // types 2, 3 and 4, and any type without rows of its own
    EventUpdate,  // types 1 and 5
};

// The interval page without widgets: the switching intervals (1..99 s), the
// event update time (shown in seconds, 10..990, stored in units of 10 s) and
// the menu time-out list. The working copy always holds what the page shows,
// so a stored value the page cannot show (a time-out of 120 s, an interval
// of 0) goes back as the value shown once UPDATE is pressed.
class IntervalPageLogic final
    : public MenuPageLogic<IntervalPageData, &CWork::readInterval, &CWork::writeInterval> {
public:
    static constexpr int kIntervalMin = 1;
    static constexpr int kIntervalMax = 99;
    static constexpr int kUnitsMin = 1;
    static constexpr int kUnitsMax = 99;
    static constexpr int kEventUpdateShownMin = 10 * kUnitsMin;
    static constexpr int kEventUpdateShownMax = 10 * kUnitsMax;

    using MenuPageLogic::MenuPageLogic;

    static IntervalRows rowsFor(std::uint32_t recorderType);
    IntervalRows rows() const { return rowsFor(facts().recorderType); }

    int interval(SwitchingInterval which) const;
    // Stores the seconds, held to 1..99.
    void setInterval(SwitchingInterval which, int seconds);

    // The event update time as shown: 10 x the stored units.
    int eventUpdateShown() const;
    // The edit now shows `shown`: one step up or down from the value shown
    // moves the time by one unit (10 s), a larger step by five units (held
    // to 1..99). Returns the value the edit must show now.
    int eventUpdateEdited(int shown);

    // Position of the stored menu time-out in the list (10, 30, 60, 180, 300 s).
    int timeoutIndex() const;
    // Stores the seconds of the list entry; an index outside the list stores 10 s.
    void setTimeoutIndex(int index);

protected:
    void loadWorkingCopy() override;
};

} // namespace vordel::remotesetup
