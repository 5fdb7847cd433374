/*
 * Decodes and re-encodes the recorder's 8-byte date and time. The year sits little-endian in bytes
 * 2..3, so 0xD8 0x07 is 2008, byte 4 is reserved, and seven bytes are refused.
 */
#include "common/DvrTime.h"

#include <gtest/gtest.h>

#include <array>

namespace vordel {
namespace {

TEST(DvrTime, FieldOrderIsDayMonthYearReservedSecondMinuteHour)
{
    const std::array<std::uint8_t, 8> wire{12, 5, 0xD8, 0x07, 0, 30, 45, 23};
    const auto t = DvrTime::decode(wire);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->day, 12);
    EXPECT_EQ(t->month, 5);
    EXPECT_EQ(t->year, 2008);
    EXPECT_EQ(t->second, 30);
    EXPECT_EQ(t->minute, 45);
    EXPECT_EQ(t->hour, 23);
    EXPECT_EQ(t->encode(), wire);
}

TEST(DvrTime, ShortInputIsRejected)
{
    const std::array<std::uint8_t, 7> wire{};
    EXPECT_FALSE(DvrTime::decode(wire).has_value());
}

} // namespace
} // namespace vordel
