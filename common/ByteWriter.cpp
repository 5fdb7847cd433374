/*
 * Builds a payload in an owned, zero-filled vector whose size never changes. The chained setters
 * each check inRange(), which clears m_ok on any write outside the buffer and leaves the bytes
 * untouched. take() moves the buffer out. The free put/get helpers use the same little-endian
 * layout but do no bounds check, so the caller must supply 2 or 4 valid bytes.
 */
#include "common/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace vordel {

bool ByteWriter::inRange(std::size_t offset, std::size_t count)
{
    // Uses the same overflow-free check as the reader.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset) {
        m_ok = false;
        return false;
    }
    return true;
}

ByteWriter& ByteWriter::u8(std::size_t offset, std::uint8_t value)
{
    if (inRange(offset, 1))
        m_bytes[offset] = value;
    return *this;
}

ByteWriter& ByteWriter::u16(std::size_t offset, std::uint16_t value)
{
    if (inRange(offset, 2))
        putU16(m_bytes.data() + offset, value);
    return *this;
}

ByteWriter& ByteWriter::u32(std::size_t offset, std::uint32_t value)
{
    if (inRange(offset, 4))
        putU32(m_bytes.data() + offset, value);
    return *this;
}

ByteWriter& ByteWriter::bytes(std::size_t offset, std::span<const std::uint8_t> data)
{
    // An empty span skips memcpy, whose source may then be null.
    if (inRange(offset, data.size()) && !data.empty())
        std::memcpy(m_bytes.data() + offset, data.data(), data.size());
    return *this;
}

ByteWriter& ByteWriter::text(std::size_t offset, std::string_view value, std::size_t width)
{
    // A zero width has no room for the NUL, so nothing is written and ok() is left as it was.
    if (width == 0 || !inRange(offset, width))
        return *this;
    // Keeps room for the NUL. Example: "admin" with width 4 stores "adm" followed by a NUL.
    const std::size_t length = std::min(value.size(), width - 1);
    std::memcpy(m_bytes.data() + offset, value.data(), length);
    // Zeroes the rest of the field, so a shorter text written over a longer one leaves no old
    // bytes behind.
    std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + length),
              m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + width), 0);
    return *this;
}

void putU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

// Reverses putU16: it reads the low byte first.
std::uint16_t getU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t getU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8)
        | (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

} // namespace vordel
