#pragma once

#include "viewer/media/RecordHeader.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace viewer {

// A byte ring of records (36-byte header, then data) under its own mutex.
// Positions wrap with the mask 0x3FFFF; header and data may straddle the end.
class MediaRing {
public:
    static constexpr std::uint32_t kCapacity = 262144;
    static constexpr std::uint32_t kMask = 0x3FFFF;

    MediaRing();
    MediaRing(const MediaRing&) = delete;
    MediaRing& operator=(const MediaRing&) = delete;

    // Appends one record (header.length is set from data); false, changing
    // nothing, when used + data length + 36 would exceed the capacity.
    bool put(RecordHeader header, std::span<const std::uint8_t> data);
    // Removes the oldest record and copies its data to the front of `out`;
    // nullopt when the ring is empty. A record longer than `out` is removed
    // and dropped (nullopt as well); count() tells the two apart.
    std::optional<RecordHeader> take(std::span<std::uint8_t> out);
    // Sets read, write, used and count to 0.
    void clear();

    std::uint32_t count() const;
    std::uint32_t used() const;

private:
    void writeBytes(std::uint32_t position, const std::uint8_t* bytes, std::uint32_t length);
    void readBytes(std::uint32_t position, std::uint8_t* bytes, std::uint32_t length) const;

    mutable std::mutex m_mutex;
    std::uint32_t m_read = 0;          // guarded by m_mutex
    std::uint32_t m_write = 0;         // guarded by m_mutex
    std::uint32_t m_used = 0;          // guarded by m_mutex
    std::uint32_t m_count = 0;         // guarded by m_mutex
    std::vector<std::uint8_t> m_data;  // guarded by m_mutex; kCapacity bytes, allocated once
};

} // namespace viewer
