#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vordel {

// Builds a fixed-size, zero-filled payload and sets little-endian fields at
// fixed offsets. A write outside the payload is a programming error: it is
// ignored and recorded in ok(), never a buffer overrun.
class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) : m_bytes(size, 0) {}

    ByteWriter& u8(std::size_t offset, std::uint8_t value);
    ByteWriter& u16(std::size_t offset, std::uint16_t value);
    ByteWriter& u32(std::size_t offset, std::uint32_t value);
    ByteWriter& i32(std::size_t offset, std::int32_t value) { return u32(offset, static_cast<std::uint32_t>(value)); }
    ByteWriter& bytes(std::size_t offset, std::span<const std::uint8_t> data);
    // Copies the text and a terminating NUL, cut so that the NUL fits in `width`.
    ByteWriter& text(std::size_t offset, std::string_view value, std::size_t width);

    bool ok() const { return m_ok; }
    std::size_t size() const { return m_bytes.size(); }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::vector<std::uint8_t>& buffer() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    bool inRange(std::size_t offset, std::size_t count);

    std::vector<std::uint8_t> m_bytes;
    bool m_ok = true;
};

// Free helpers for writing into an existing buffer (section images, rings).
void putU16(std::uint8_t* at, std::uint16_t value);
void putU32(std::uint8_t* at, std::uint32_t value);
std::uint16_t getU16(const std::uint8_t* at);
std::uint32_t getU32(const std::uint8_t* at);

} // namespace vordel
