#pragma once

#include <cstdint>

namespace viewer {

// What the pacing rule looks at after one display step.
struct PacingInput {
    std::int64_t elapsedMs = 0;      // time spent in this display step
    std::uint32_t intervalMs = 0;    // the frame's interval
    std::uint32_t frameRate = 0;     // the stream's frame rate
    std::uint32_t ringRecords = 0;   // n: records waiting in the video ring
    std::uint32_t queuedFrames = 0;  // pictures waiting in the decoded-frame queue
};

// The display worker's balance and skip count. A frame rate below 3 would
// make t = frame rate / 3 zero; t is then taken as 1, so a slow stream with a
// backlog skips 2 x n frames instead of dividing by zero. The same t = 1 is
// used in the n < t test: an idle 1 or 2 fps stream sleeps out its interval
// and shows every frame (with t = 0 the negative balance would count as
// large and every other frame would be skipped).
class FramePacer {
public:
    static constexpr std::uint32_t kBacklogRecords = 10;

    FramePacer() = default;
    // Starts from a given balance and skip count.
    FramePacer(std::int64_t balance, std::uint32_t skipCount) : m_balance(balance), m_skipCount(skipCount) {}

    // Display step 9: true when this frame is skipped (the skip count was not 0
    // and has been decreased).
    bool takeSkip();
    // Display step 10, only when skipCount() is 0: updates the balance and skip
    // count; returns the milliseconds to sleep.
    std::uint32_t pace(const PacingInput& input);
    // Balance and skip count back to 0.
    void reset();

    std::int64_t balance() const { return m_balance; }
    std::uint32_t skipCount() const { return m_skipCount; }

private:
    std::int64_t m_balance = 0;
    std::uint32_t m_skipCount = 0;
};

} // namespace viewer
