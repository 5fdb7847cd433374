#include "PayloadPool.h"

namespace vordel::link {

std::vector<std::uint8_t> PayloadPool::take(std::size_t size)
{
    if (size >= kSmallest) {
        std::lock_guard lock(m_mutex);
        // Newest first: the most recently used buffer is the likeliest to be in cache.
        for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
            if (it->capacity() < size)
                continue;
            std::vector<std::uint8_t> buffer = std::move(*it);
            m_free.erase(std::next(it).base());
            m_retained -= buffer.capacity();
            buffer.resize(size);   // zero-fills only what grows beyond the old size
            return buffer;
        }
    }
    return std::vector<std::uint8_t>(size);
}

void PayloadPool::give(std::vector<std::uint8_t>&& buffer)
{
    const std::size_t capacity = buffer.capacity();
    if (capacity < kSmallest)
        return;
    std::lock_guard lock(m_mutex);
    if (m_retained + capacity > m_retainLimit || m_free.size() >= kMaxBuffers)
        return;
    m_retained += capacity;
    m_free.push_back(std::move(buffer));
}

std::size_t PayloadPool::retainedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_retained;
}

} // namespace vordel::link
