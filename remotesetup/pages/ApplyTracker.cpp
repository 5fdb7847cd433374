#include "remotesetup/pages/ApplyTracker.h"

#include <algorithm>

namespace vordel::remotesetup {

void ApplyTracker::expect(ApplyListener& listener, int answers)
{
    m_waiting.push_back({&listener, std::max(answers, 1)});
}

void ApplyTracker::onApplyResult(std::uint32_t result)
{
    if (m_waiting.empty())
        return;
    Waiting& oldest = m_waiting.front();
    ApplyListener* listener = oldest.listener;
    if (result == 0) {
        m_waiting.pop_front();
        if (listener)
            listener->applyFinished(ApplyOutcome::Refused);
        return;
    }
    if (--oldest.answersLeft > 0)
        return;
    m_waiting.pop_front();
    if (listener)
        listener->applyFinished(ApplyOutcome::Accepted);
}

void ApplyTracker::sessionEnded()
{
    // A listener may start a new wait from its callback; only the old ones end here.
    std::deque<Waiting> ended;
    ended.swap(m_waiting);
    for (const Waiting& waiting : ended) {
        if (waiting.listener)
            waiting.listener->applyFinished(ApplyOutcome::LinkEnded);
    }
}

void ApplyTracker::forget(const ApplyListener& listener)
{
    // The slots stay: the recorder still answers those notices, and the
    // answers must not be taken for those of the writes after them.
    for (Waiting& waiting : m_waiting) {
        if (waiting.listener == &listener)
            waiting.listener = nullptr;
    }
}

} // namespace vordel::remotesetup
