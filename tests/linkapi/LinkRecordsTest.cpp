/*
 * Checks the byte layout of the connect record made by makeConnectInfo: each field is read back at
 * a fixed offset from a raw copy, and an overlong address is cut short.
 */
#include "linkapi/LinkRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// memcpy reads a native-order 32-bit value at any offset, with no alignment demands.
std::uint32_t u32At(const std::uint8_t* bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

TEST(ConnectSocketInfo, FixedValuesSitAtTheirOffsets)
{
    const auto info = linkapi::makeConnectInfo("192.168.0.10", 50000, linkapi::kViewerReceiveSize);
    std::array<std::uint8_t, 284> raw{};
    std::memcpy(raw.data(), &info, raw.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(raw.data()), "192.168.0.10");
    EXPECT_EQ(u32At(raw.data(), 260), 2u);
    EXPECT_EQ(u32At(raw.data(), 264), 50000u);
    EXPECT_EQ(u32At(raw.data(), 268), 30u);
    EXPECT_EQ(raw[272], 1);
    EXPECT_EQ(u32At(raw.data(), 276), 1048576u);
}

TEST(ConnectSocketInfo, LongAddressIsCutTo259Bytes)
{
    const std::string address(400, 'a');
    const auto info = linkapi::makeConnectInfo(address, 1, linkapi::kSetupReceiveSize);
    // The address field covers offsets 0 to 259, so 259 characters plus the ending NUL fill it up
    // to the value at offset 260.
    EXPECT_EQ(std::strlen(info.address), 259u);
    EXPECT_EQ(info.receiveBufferSize, 32768u);
}

} // namespace
