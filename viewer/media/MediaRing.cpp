/*
 * A fixed-size byte ring of records, each a RecordHeader followed by its payload, all guarded by
 * one mutex: put() appends, take() removes the oldest and clear() drops everything. Positions wrap
 * with kMask, so kCapacity must be a power of two, and m_used counts the header and payload bytes
 * of every stored record.
 */
#include "viewer/media/MediaRing.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace viewer {

MediaRing::MediaRing() : m_data(kCapacity, 0) {}

bool MediaRing::put(RecordHeader header, std::span<const std::uint8_t> data)
{
    std::lock_guard lock(m_mutex);
    // The first test rejects oversize data before the sum can wrap around; a record is refused
    // unless its header and payload both fit in the free space.
    if (data.size() > kCapacity || m_used + data.size() + RecordHeader::kSize > kCapacity)
        return false;
    // The stored length always comes from the data size, whatever length the caller's header
    // carried.
    header.length = static_cast<std::uint32_t>(data.size());
    const auto headerBytes = header.encode();
    writeBytes(m_write, headerBytes.data(), RecordHeader::kSize);
    m_write = (m_write + RecordHeader::kSize) & kMask;
    writeBytes(m_write, data.data(), header.length);
    m_write = (m_write + header.length) & kMask;
    m_used += RecordHeader::kSize + header.length;
    ++m_count;
    return true;
}

std::optional<RecordHeader> MediaRing::take(std::span<std::uint8_t> out)
{
    std::lock_guard lock(m_mutex);
    if (m_count == 0)
        return std::nullopt;
    std::array<std::uint8_t, RecordHeader::kSize> headerBytes{};
    readBytes(m_read, headerBytes.data(), RecordHeader::kSize);
    const RecordHeader header = RecordHeader::decode(headerBytes);
    // The length was written by put(), so it never exceeds what is in use.
    const std::uint32_t length = std::min(header.length, m_used - static_cast<std::uint32_t>(RecordHeader::kSize));
    // A record too large for out is still removed, so it cannot stay at the head of the ring; the
    // caller gets nullopt, the same as for an empty ring.
    const bool fits = length <= out.size();
    if (fits)
        readBytes((m_read + RecordHeader::kSize) & kMask, out.data(), length);
    m_read = (m_read + RecordHeader::kSize + length) & kMask;
    m_used -= RecordHeader::kSize + length;
    --m_count;
    if (!fits)
        return std::nullopt;
    return header;
}

void MediaRing::clear()
{
    std::lock_guard lock(m_mutex);
    m_read = 0;
    m_write = 0;
    m_used = 0;
    m_count = 0;
}

std::uint32_t MediaRing::count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

std::uint32_t MediaRing::used() const
{
    std::lock_guard lock(m_mutex);
    return m_used;
}

// Byte-wise across the wrap: at most two contiguous pieces.
void MediaRing::writeBytes(std::uint32_t position, const std::uint8_t* bytes, std::uint32_t length)
{
    // For example, position kCapacity - 3 with 8 bytes writes 3 bytes at the end and the other 5
    // from offset 0.
    const std::uint32_t first = std::min(length, kCapacity - position);
    if (first > 0)
        std::memcpy(m_data.data() + position, bytes, first);
    if (length > first)
        std::memcpy(m_data.data(), bytes + first, length - first);
}

void MediaRing::readBytes(std::uint32_t position, std::uint8_t* bytes, std::uint32_t length) const
{
    const std::uint32_t first = std::min(length, kCapacity - position);
    if (first > 0)
        std::memcpy(bytes, m_data.data() + position, first);
    if (length > first)
        std::memcpy(bytes + first, m_data.data(), length - first);
}

} // namespace viewer
