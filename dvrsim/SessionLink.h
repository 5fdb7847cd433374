#pragma once

#include <cstdint>
#include <vector>

namespace dvrsim {

// What a recorder session can do with its connection. Implemented by the
// link server; tests use a recording fake.
class SessionLink {
public:
    virtual ~SessionLink() = default;
    // Queues one whole encoded frame.
    virtual void sendFrame(std::vector<std::uint8_t> frame) = 0;
    // Ends the connection after what is queued (the peer sees it closed).
    virtual void closeLink() = 0;
    // Joins (true) or leaves (false) the live video of the recorder; a
    // joining connection gets a key frame first.
    virtual void setVideo(bool on) = 0;
};

} // namespace dvrsim
