/*
 * Guards one TimeManager with a mutex: setRules applies the packet to a copy and stores it under
 * the lock. Each conversion works on a snapshot copied under the lock, so it runs unlocked and
 * never sees a partial update.
 */
#include "viewer/session/SharedTimeManager.h"

namespace viewer {

TimeManager SharedTimeManager::setRules(const TimeZonePacket& packet)
{
    std::lock_guard lock(m_mutex);
    TimeManager next = m_rules;
    next.setRules(packet);
    m_rules = next;
    return next;
}

TimeManager SharedTimeManager::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_rules;
}

DisplayConversion SharedTimeManager::toDisplayTime(const CalendarTime& recorderTime) const
{
    return snapshot().toDisplayTime(recorderTime);
}

CalendarTime SharedTimeManager::toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const
{
    return snapshot().toRecorderTime(displayTime, preferDaylight);
}

bool SharedTimeManager::isRepeatedHour(const CalendarTime& displayTime) const
{
    return snapshot().isRepeatedHour(displayTime);
}

} // namespace viewer
