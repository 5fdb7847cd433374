#pragma once

#include "viewer/session/TimeManager.h"

#include <mutex>

namespace viewer {

// One TimeManager read by the display worker and written by the window
// thread: a writer replaces the whole rule set under the lock, so a reader
// never sees half of an update.
class SharedTimeManager {
public:
    // Applies a time-zone packet and returns the resulting complete rule set.
    TimeManager setRules(const TimeZonePacket& packet);
    // A consistent copy of the current rules.
    TimeManager snapshot() const;
    DisplayConversion toDisplayTime(const CalendarTime& recorderTime) const;
    CalendarTime toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const;
    bool isRepeatedHour(const CalendarTime& displayTime) const;

private:
    mutable std::mutex m_mutex;
    TimeManager m_rules;  // guarded by m_mutex
};

} // namespace viewer
