#pragma once

#include "common/ByteWriter.h"
#include "viewer/search/EventRecord.h"
#include "viewer/session/TimeManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace viewer::test {

// One 32-byte event with `serial` in bytes 16-19 (bytes the viewer does not read).
inline std::vector<std::uint8_t> eventBytes(const CalendarTime& recorderTime, std::uint32_t serial,
                                            std::uint8_t channel = 0, std::uint8_t type = EventRecord::kAlarm)
{
    vordel::ByteWriter out(EventRecord::kSize);
    out.u8(0, static_cast<std::uint8_t>(recorderTime.day))
        .u8(1, static_cast<std::uint8_t>(recorderTime.month))
        .u16(2, static_cast<std::uint16_t>(recorderTime.year))
        .u8(5, static_cast<std::uint8_t>(recorderTime.second))
        .u8(6, static_cast<std::uint8_t>(recorderTime.minute))
        .u8(7, static_cast<std::uint8_t>(recorderTime.hour))
        .u8(EventRecord::kChannelOffset, channel)
        .u8(EventRecord::kTypeOffset, type)
        .u32(16, serial);
    return out.take();
}

inline std::uint32_t serialAt(const std::uint8_t* record)
{
    return vordel::getU32(record + 16);
}

// Rules with a zone offset (display minus recorder, minutes) and no daylight saving.
inline TimeManager zoneRules(std::int32_t zoneMinutes)
{
    vordel::ByteWriter packet(TimeZonePacket::kSize);
    packet.u32(0, 1).i32(16, zoneMinutes);
    TimeManager rules;
    rules.setRules(*TimeZonePacket::decode(packet.buffer()));
    return rules;
}

// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vordel-search-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace viewer::test
