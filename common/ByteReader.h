#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vordel {

// Reads little-endian fields from a received payload. Every read is checked
// against the payload's length: reading past the end sets the failed flag and
// yields zero, so a handler checks ok() once after reading what it needs.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, std::size_t size);
    explicit ByteReader(std::span<const std::uint8_t> bytes);

    std::size_t size() const { return m_size; }
    bool ok() const { return !m_failed; }
    // True when the payload holds at least `count` bytes.
    bool has(std::size_t count) const { return m_size >= count; }

    std::uint8_t u8(std::size_t offset);
    std::uint16_t u16(std::size_t offset);
    std::uint32_t u32(std::size_t offset);
    std::int32_t i32(std::size_t offset);
    std::int8_t i8(std::size_t offset);
    // Copies `count` bytes at `offset` into `out`; false (and out untouched) when out of range.
    bool copy(std::size_t offset, void* out, std::size_t count);
    // Text of at most `width` bytes at `offset`, ending at the first NUL.
    std::string text(std::size_t offset, std::size_t width);
    std::span<const std::uint8_t> bytes(std::size_t offset, std::size_t count);

private:
    bool inRange(std::size_t offset, std::size_t count);

    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_failed = false;
};

} // namespace vordel
