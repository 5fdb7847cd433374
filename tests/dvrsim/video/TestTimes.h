/*
 * Builds a recorder DvrTime from plain ints. Each value is cast to its field's width with no range
 * check, so tests can make clocks such as year 65535 or month 255.
 */
#pragma once

// Recorder times for the simulator's video tests.

#include "common/DvrTime.h"

namespace dvrsim::test {

inline vordel::DvrTime dvrTimeAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    vordel::DvrTime t;
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint8_t>(month);
    t.day = static_cast<std::uint8_t>(day);
    t.hour = static_cast<std::uint8_t>(hour);
    t.minute = static_cast<std::uint8_t>(minute);
    t.second = static_cast<std::uint8_t>(second);
    return t;
}

} // namespace dvrsim::test
