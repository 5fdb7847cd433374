/*
 * Edits the interval page's working copy. It holds the three switching intervals at 1..99 s, keeps
 * the event update time in 10 s units while the edit shows seconds, and edits the menu time-out by
 * its place in the list. Loading clamps each value and passes the time-out through its list index
 * and back, so UPDATE writes what the page shows.
 */
#include "remotesetup/pages/IntervalPageLogic.h"

#include "remotesetup/menu/MenuEncoding.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

constexpr int kBigStepUnits = 5;

std::uint8_t heldInterval(int seconds)
{
    return static_cast<std::uint8_t>(
        std::clamp(seconds, IntervalPageLogic::kIntervalMin, IntervalPageLogic::kIntervalMax));
}

std::uint8_t heldUnits(int units)
{
    return static_cast<std::uint8_t>(std::clamp(units, IntervalPageLogic::kUnitsMin, IntervalPageLogic::kUnitsMax));
}

} // namespace

IntervalRows IntervalPageLogic::rowsFor(std::uint32_t recorderType)
{
    // Only types 1 and 5 get the event update row; every other type, unknown ones too, gets the
    // time-out list.
    return recorderType == 1 || recorderType == 5 ? IntervalRows::EventUpdate : IntervalRows::MenuTimeout;
}

int IntervalPageLogic::interval(SwitchingInterval which) const
{
    switch (which) {
    case SwitchingInterval::Sequence: return working().sequence();
    case SwitchingInterval::Pip: return working().pip();
    case SwitchingInterval::Spot: return working().spot();
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

void IntervalPageLogic::setInterval(SwitchingInterval which, int seconds)
{
    const std::uint8_t held = heldInterval(seconds);
    switch (which) {
    case SwitchingInterval::Sequence: working().setSequence(held); return;
    case SwitchingInterval::Pip: working().setPip(held); return;
    case SwitchingInterval::Spot: working().setSpot(held); return;
    }
}

int IntervalPageLogic::eventUpdateShown() const
{
    return encoding::updateTimeShown(working().eventUpdateUnits());
}

int IntervalPageLogic::eventUpdateEdited(int shown)
{
    const int units = working().eventUpdateUnits();
    const int current = encoding::updateTimeShown(working().eventUpdateUnits());
    int next = units;
    // Example: units 12 shows 120. Typing 121 gives 13 units, 200 gives 17, 119 gives 11 and 50
    // gives 7. From 96, a big step up stops at 99.
    if (shown == current + 1)
        next = units + 1;
    else if (shown > current)
        next = units < kUnitsMax - kBigStepUnits ? units + kBigStepUnits : kUnitsMax;
    else if (shown == current - 1)
        next = units - 1;
    else if (shown < current)
        next = units > kUnitsMin + kBigStepUnits ? units - kBigStepUnits : kUnitsMin;
    // Held again because one step down from 1 would store 0. The return lets the edit snap back to
    // a multiple of 10.
    working().setEventUpdateUnits(heldUnits(next));
    return eventUpdateShown();
}

int IntervalPageLogic::timeoutIndex() const
{
    return encoding::timeoutIndex(working().menuTimeout());
}

void IntervalPageLogic::setTimeoutIndex(int index)
{
    working().setMenuTimeout(encoding::timeoutSeconds(index));
}

void IntervalPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    IntervalPageData& data = working();
    data.setSequence(heldInterval(data.sequence()));
    data.setPip(heldInterval(data.pip()));
    data.setSpot(heldInterval(data.spot()));
    data.setEventUpdateUnits(heldUnits(data.eventUpdateUnits()));
    // A stored time-out is rewritten as the seconds of the list entry it maps to.
    data.setMenuTimeout(encoding::timeoutSeconds(encoding::timeoutIndex(data.menuTimeout())));
}

} // namespace vordel::remotesetup
