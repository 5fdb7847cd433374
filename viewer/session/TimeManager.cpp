#include "viewer/session/TimeManager.h"

#include "common/ByteReader.h"

namespace viewer {

namespace rt = vordel::recordertime;

std::optional<TimeZonePacket> TimeZonePacket::decode(std::span<const std::uint8_t> payload)
{
    vordel::ByteReader in(payload);
    if (!in.has(kSize))
        return std::nullopt;
    TimeZonePacket p;
    p.valid = in.u32(0);
    p.startMonth = in.u8(8);
    p.startDay = in.u8(9);
    p.startHour = in.u8(10);
    p.endMonth = in.u8(11);
    p.endDay = in.u8(12);
    p.endHour = in.u8(13);
    p.daylightEnabled = in.u8(14);
    p.daylightOffset = in.u8(15);
    p.zoneOffset = in.i32(16);
    p.startWeek = in.u8(20);
    p.startWeekday = in.u8(21);
    p.endWeek = in.u8(22);
    p.endWeekday = in.u8(23);
    return p;
}

void TimeManager::setRules(const TimeZonePacket& packet)
{
    // A rule whose end month comes before its start month is a southern rule,
    // taken like any other: the daylight order handles an end before the start.
    const rt::DaylightRule rule{
        {packet.startMonth, packet.startWeek, packet.startWeekday, packet.startDay, packet.startHour},
        {packet.endMonth, packet.endWeek, packet.endWeekday, packet.endDay, packet.endHour},
    };
    m_rules = rt::ZoneRules(packet.zoneOffset, packet.daylightEnabled != 0, rule, packet.daylightOffset);
}

CalendarTime TimeManager::toRecorderTime(const CalendarTime& displayTime, bool preferDaylight) const
{
    return m_rules.toBaseTime(displayTime, rt::kViewerBackReading,
                              preferDaylight ? rt::RepeatedHour::AsDaylight : rt::RepeatedHour::AsStandard);
}

} // namespace viewer
