#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace vordel::remotesetup {

// How one page write ended on the recorder's side.
enum class ApplyOutcome { Accepted, Refused, LinkEnded };

// Told how a write it started ended.
class ApplyListener {
public:
    virtual void applyFinished(ApplyOutcome outcome) = 0;

protected:
    ~ApplyListener() = default;
};

// Matches the recorder's answers to apply notices (packet 50) with the page
// writes that sent them. The recorder answers in order; a write that sent n
// notices is Accepted after n answers of 1 and Refused at the first 0. When
// the session ends, every write still waiting ends as LinkEnded. Window
// thread only.
class ApplyTracker {
public:
    // `listener` waits for `answers` (at least 1) answers.
    void expect(ApplyListener& listener, int answers);
    // The recorder answered the oldest notice still open (0 = refused). An
    // answer nobody waits for is ignored.
    void onApplyResult(std::uint32_t result);
    // The session ended: every waiting write ends as LinkEnded.
    void sessionEnded();
    // `listener` goes away; it hears nothing more (its answers are still counted).
    void forget(const ApplyListener& listener);
    // Writes still waiting.
    std::size_t waiting() const { return m_waiting.size(); }

private:
    struct Waiting {
        ApplyListener* listener;
        int answersLeft;
    };
    std::deque<Waiting> m_waiting;
};

} // namespace vordel::remotesetup
