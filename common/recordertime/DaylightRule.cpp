/*
 * Turns a rule edge into a day of the month for a given year.
 */
#include "common/recordertime/DaylightRule.h"

#include "common/recordertime/Calendar.h"

namespace vordel::recordertime {

std::optional<int> DaylightRule::dayOf(const RuleEdge& edge, int year) const
{
    // Fixed-date rules ignore the year.
    if (!weekdayRule())
        return edge.day;
    return nthWeekday(year, edge.month, edge.week, edge.weekday);
}

} // namespace vordel::recordertime
