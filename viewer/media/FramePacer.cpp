/*
 * Keeps the display worker's running balance of step time against frame intervals and turns it
 * into either a sleep or a number of frames to skip. takeSkip() uses up that number one frame per
 * step, and pace() runs only when it is zero.
 */
#include "viewer/media/FramePacer.h"

#include <algorithm>

namespace viewer {

bool FramePacer::takeSkip()
{
    if (m_skipCount == 0)
        return false;
    --m_skipCount;
    return true;
}

std::uint32_t FramePacer::pace(const PacingInput& input)
{
    // For example, from a zero balance, elapsed 5 ms against a 33 ms interval gives -28; with 2
    // ring records and t = 10, the sleep is min(28, 33) minus the queued frames.
    m_balance += input.elapsedMs - static_cast<std::int64_t>(input.intervalMs);
    const std::uint32_t t = std::max<std::uint32_t>(1, input.frameRate / 3);
    const std::uint32_t n = input.ringRecords;

    if (m_balance < 0 && n < t) {
        if (n >= kBacklogRecords)
            return 0;
        const std::int64_t wait = std::min<std::int64_t>(-m_balance, input.intervalMs)
                                - static_cast<std::int64_t>(input.queuedFrames);
        m_balance = 0;
        return static_cast<std::uint32_t>(std::max<std::int64_t>(wait, 0));
    }
    // A negative balance compared as unsigned 32 bits counts as large.
    if (static_cast<std::uint32_t>(m_balance) >= input.intervalMs) {
        m_balance -= input.intervalMs;
        m_skipCount = 1;
    }
    if (n >= kBacklogRecords) {
        m_skipCount += 2 * (n / t);
        m_balance = 0;
    }
    return 0;
}

void FramePacer::reset()
{
    m_balance = 0;
    m_skipCount = 0;
}

} // namespace viewer
