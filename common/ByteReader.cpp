/*
 * Reads little-endian fields from a borrowed buffer without owning it. Every accessor first asks
 * inRange(), which sets m_failed for good on the first out-of-range request; that read then
 * returns zero, an empty result or false. Null data gives size 0, so every read of one or more
 * bytes fails.
 */
#include "common/ByteReader.h"

#include <cstring>

namespace vordel {

ByteReader::ByteReader(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data)), m_size(data ? size : 0)
{
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes)
    : ByteReader(bytes.data(), bytes.size())
{
}

bool ByteReader::inRange(std::size_t offset, std::size_t count)
{
    // Checks the offset first and then compares count with the remaining room, so offset + count
    // can never wrap. Example: size 8, offset 6, count 4 fails because 4 > 2.
    if (offset > m_size || count > m_size - offset) {
        m_failed = true;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8(std::size_t offset)
{
    return inRange(offset, 1) ? m_data[offset] : 0;
}

std::int8_t ByteReader::i8(std::size_t offset)
{
    return static_cast<std::int8_t>(u8(offset));
}

std::uint16_t ByteReader::u16(std::size_t offset)
{
    if (!inRange(offset, 2))
        return 0;
    // Low byte first: bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
}

std::uint32_t ByteReader::u32(std::size_t offset)
{
    if (!inRange(offset, 4))
        return 0;
    return static_cast<std::uint32_t>(m_data[offset]) | (static_cast<std::uint32_t>(m_data[offset + 1]) << 8)
        | (static_cast<std::uint32_t>(m_data[offset + 2]) << 16)
        | (static_cast<std::uint32_t>(m_data[offset + 3]) << 24);
}

std::int32_t ByteReader::i32(std::size_t offset)
{
    return static_cast<std::int32_t>(u32(offset));
}

bool ByteReader::copy(std::size_t offset, void* out, std::size_t count)
{
    if (!inRange(offset, count))
        return false;
    // A zero count skips memcpy, so out may then be null.
    if (count)
        std::memcpy(out, m_data + offset, count);
    return true;
}

std::string ByteReader::text(std::size_t offset, std::size_t width)
{
    // The whole width must lie in range even when the text ends earlier.
    if (!inRange(offset, width))
        return {};
    const char* begin = reinterpret_cast<const char*>(m_data + offset);
    std::size_t length = 0;
    // Stops at the first NUL or at width, so a field with no NUL still yields width characters.
    while (length < width && begin[length] != '\0')
        ++length;
    return std::string(begin, length);
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t offset, std::size_t count)
{
    if (!inRange(offset, count))
        return {};
    // The span points into the caller's buffer and is valid only while that buffer lives.
    return {m_data + offset, count};
}

} // namespace vordel
