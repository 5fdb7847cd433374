/*
 * Holds encoded frames in a deque with a byte count that push raises and consume lowers. The
 * socket writer reads front(), writes what it can and reports the count to consume, so one frame
 * may leave over several partial writes.
 */
#include "SendQueue.h"

#include <algorithm>

namespace vordel::link {

bool SendQueue::push(std::vector<std::uint8_t> frame)
{
    // The min keeps the subtraction from wrapping; e.g. limit 100 with 90 queued refuses a 20-byte
    // frame but takes a 10-byte one.
    if (frame.size() > m_limit - std::min(m_bytes, m_limit))
        return false;
    m_bytes += frame.size();
    m_frames.push_back(std::move(frame));
    return true;
}

std::span<const std::uint8_t> SendQueue::front() const
{
    if (m_frames.empty())
        return {};
    return std::span<const std::uint8_t>(m_frames.front()).subspan(m_frontOffset);
}

void SendQueue::consume(std::size_t count)
{
    while (count > 0 && !m_frames.empty()) {
        const std::size_t left = m_frames.front().size() - m_frontOffset;
        const std::size_t take = std::min(count, left);
        m_frontOffset += take;
        m_bytes -= take;
        count -= take;
        // Once the front frame is fully written it is dropped and the offset restarts at zero for
        // the next frame.
        if (m_frontOffset == m_frames.front().size()) {
            m_frames.pop_front();
            m_frontOffset = 0;
        }
    }
}

void SendQueue::clear()
{
    m_frames.clear();
    m_frontOffset = 0;
    m_bytes = 0;
}

} // namespace vordel::link
