#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vordel::link {

// Recycles payload buffers of received frames: a buffer handed back when the
// window is done with its message serves a later frame without a fresh
// allocation, page faults and zero-filling. Keeps at most `retainBytes` of
// capacity. Thread-safe: taken on the I/O thread, given back on the window's.
class PayloadPool {
public:
    explicit PayloadPool(std::size_t retainBytes) : m_retainLimit(retainBytes) {}

    // A buffer of exactly `size` bytes with unspecified contents.
    std::vector<std::uint8_t> take(std::size_t size);
    // Keeps the buffer for reuse when it is worth it and fits the limit.
    void give(std::vector<std::uint8_t>&& buffer);
    std::size_t retainedBytes() const;

    static constexpr std::size_t kSmallest = 4096;   // smaller buffers are not worth keeping
    static constexpr std::size_t kMaxBuffers = 64;   // keeps the search in take() short

private:
    const std::size_t m_retainLimit;
    mutable std::mutex m_mutex;
    std::vector<std::vector<std::uint8_t>> m_free;   // guarded by m_mutex
    std::size_t m_retained = 0;                      // capacity held in m_free, guarded by m_mutex
};

} // namespace vordel::link
