#pragma once

#include "common/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vordel::remotesetup {

// A page's data buffer: N bytes, zeroed at construction, with checked
// little-endian accessors for the typed page classes built on it. Reads out
// of range give 0 and writes out of range are ignored.
template <std::size_t N>
class PageBuffer {
public:
    static constexpr std::size_t kSize = N;

    std::span<std::uint8_t> bytes() { return m_bytes; }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    void clear() { m_bytes.fill(0); }

    friend bool operator==(const PageBuffer&, const PageBuffer&) = default;

protected:
    std::uint8_t u8(std::size_t offset) const { return offset < N ? m_bytes[offset] : 0; }
    void setU8(std::size_t offset, std::uint8_t value)
    {
        if (offset < N)
            m_bytes[offset] = value;
    }
    std::uint16_t u16(std::size_t offset) const { return fits(offset, 2) ? getU16(&m_bytes[offset]) : 0; }
    void setU16(std::size_t offset, std::uint16_t value)
    {
        if (fits(offset, 2))
            putU16(&m_bytes[offset], value);
    }
    std::uint32_t u32(std::size_t offset) const { return fits(offset, 4) ? getU32(&m_bytes[offset]) : 0; }
    void setU32(std::size_t offset, std::uint32_t value)
    {
        if (fits(offset, 4))
            putU32(&m_bytes[offset], value);
    }
    static constexpr bool fits(std::size_t offset, std::size_t width) { return offset <= N && width <= N - offset; }

    std::array<std::uint8_t, N> m_bytes{};
};

} // namespace vordel::remotesetup
