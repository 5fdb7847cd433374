#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace vordel::link {

// Encoded frames waiting for the socket, bounded in bytes. A frame is queued
// whole or not at all. Not thread-safe: the session guards it.
class SendQueue {
public:
    explicit SendQueue(std::size_t limitBytes) : m_limit(limitBytes) {}

    // False (nothing queued) when the frame would take the queue over its limit.
    bool push(std::vector<std::uint8_t> frame);
    bool empty() const { return m_frames.empty(); }
    // Bytes still to be written.
    std::size_t bytes() const { return m_bytes; }
    // The unwritten rest of the oldest frame; empty when the queue is.
    std::span<const std::uint8_t> front() const;
    // Marks `count` bytes of front() as written.
    void consume(std::size_t count);
    void clear();

private:
    const std::size_t m_limit;
    std::deque<std::vector<std::uint8_t>> m_frames;
    std::size_t m_frontOffset = 0;
    std::size_t m_bytes = 0;
};

} // namespace vordel::link
