#pragma once

// Test support for recorder-time tests: readable calendar times in failure
// messages, and the C library's reading of the system's time-zone database
// (TZ and localtime_r), the independent reference the rules are compared with.

#include "common/recordertime/CalendarTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace vordel::recordertime {

inline void PrintTo(const CalendarTime& t, std::ostream* os)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    *os << text;
}

} // namespace vordel::recordertime

namespace vordel::recordertime::testing {

inline constexpr const char* kZoneInfoDirectory = "/usr/share/zoneinfo";

// True when the system's time-zone database has `zone`.
inline bool tzDatabaseHas(const std::string& zone)
{
    return std::filesystem::is_regular_file(std::filesystem::path(kZoneInfoDirectory) / zone);
}

// Sets TZ for the life of the object (tests only: TZ is process-wide).
class TzOracle {
public:
    struct Local {
        CalendarTime time;
        bool daylight = false;
        long utcOffsetSeconds = 0;
    };

    explicit TzOracle(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_saved = old;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~TzOracle()
    {
        if (m_saved)
            ::setenv("TZ", m_saved->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TzOracle(const TzOracle&) = delete;
    TzOracle& operator=(const TzOracle&) = delete;

    // Local time at `utcSeconds` since 1970 as the C library reads the zone.
    Local at(std::int64_t utcSeconds) const
    {
        const std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm out{};
        ::localtime_r(&t, &out);
        return Local{{out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec},
                     out.tm_isdst > 0,
                     out.tm_gmtoff};
    }

private:
    std::optional<std::string> m_saved;
};

} // namespace vordel::recordertime::testing
