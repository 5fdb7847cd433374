/*
 * Keeps recorder time as source-clock seconds plus an offset; set() changes only the offset, so
 * later readings run on from the set moment.
 */
#include "dvrsim/RecorderClock.h"

#include "dvrsim/CalendarMath.h"

namespace dvrsim {

RecorderClock::RecorderClock(Source source) : m_source(std::move(source))
{
    if (!m_source)
        m_source = [] { return std::chrono::system_clock::now(); };
}

std::int64_t RecorderClock::sourceSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(m_source().time_since_epoch()).count();
}

std::int64_t RecorderClock::nowSeconds() const
{
    std::lock_guard lock(m_mutex);
    return sourceSeconds() + m_offsetSeconds;
}

vordel::DvrTime RecorderClock::now() const
{
    return calendar::fromSeconds(nowSeconds());
}

void RecorderClock::set(const vordel::DvrTime& time)
{
    const std::int64_t wanted = calendar::toSeconds(time);
    std::lock_guard lock(m_mutex);
    // Example: source at 1000 s and wanted 400 s give offset -600, so ten seconds later
    // nowSeconds() returns 410.
    m_offsetSeconds = wanted - sourceSeconds();
}

} // namespace dvrsim
