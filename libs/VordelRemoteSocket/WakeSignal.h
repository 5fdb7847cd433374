#pragma once

#include "UniqueFd.h"

namespace vordel::link {

// An eventfd that wakes the session's I/O thread out of poll(). Shared with
// the delivery budget, whose releases may happen after the session is gone.
class WakeSignal {
public:
    // Throws std::system_error when no eventfd can be made.
    WakeSignal();

    int fd() const { return m_fd.get(); }
    // Makes fd() readable; safe from any thread.
    void signal();
    // Clears the readable state.
    void drain();

private:
    UniqueFd m_fd;
};

} // namespace vordel::link
