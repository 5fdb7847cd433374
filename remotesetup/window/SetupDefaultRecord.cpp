/*
 * Turns the defaults record into its fixed byte layout and back. encode writes the address text,
 * the port and the user text at fixed offsets into a zeroed array. decode checks the length and
 * then reads them from the same offsets.
 */
#include "remotesetup/window/SetupDefaultRecord.h"

#include "common/ByteWriter.h"

#include <algorithm>

namespace vordel::remotesetup {
namespace {

constexpr std::size_t kPortOffset = 2 * SetupDefaultRecord::kAddressUnits;
// With 64 address units at two bytes each, the port takes bytes 128 to 131, so the user text
// starts at byte 132.
constexpr std::size_t kUserOffset = kPortOffset + 4;

void putText(std::uint8_t* at, std::u16string_view text, std::size_t units)
{
    // At most units - 1 units are written, and the array is zeroed, so a terminating zero always
    // follows. For example, a 70-unit address keeps 63 units.
    const std::size_t count = std::min(text.size(), units - 1);
    for (std::size_t i = 0; i < count; ++i)
        putU16(at + 2 * i, static_cast<std::uint16_t>(text[i]));
}

std::u16string getText(const std::uint8_t* at, std::size_t units)
{
    std::u16string text;
    // If no zero unit appears, reading stops after `units` units.
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint16_t unit = getU16(at + 2 * i);
        if (unit == 0)
            break;
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

} // namespace

std::array<std::uint8_t, SetupDefaultRecord::kSize> SetupDefaultRecord::encode() const
{
    std::array<std::uint8_t, kSize> bytes{};
    putText(bytes.data(), address, kAddressUnits);
    putU32(bytes.data() + kPortOffset, static_cast<std::uint32_t>(port));
    putText(bytes.data() + kUserOffset, user, kUserUnits);
    return bytes;
}

std::optional<SetupDefaultRecord> SetupDefaultRecord::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    SetupDefaultRecord record;
    record.address = getText(bytes.data(), kAddressUnits);
    // The round trip through uint32 keeps negative ports; for example, -1 is stored as 0xFFFFFFFF
    // and read back as -1.
    record.port = static_cast<std::int32_t>(getU32(bytes.data() + kPortOffset));
    record.user = getText(bytes.data() + kUserOffset, kUserUnits);
    return record;
}

} // namespace vordel::remotesetup
