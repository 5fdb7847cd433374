#pragma once

#include <cstdint>

namespace vordel::remotesetup {

class ApplyTracker;
class CWork;

// What the recorder told in its login reply that pages use.
struct SessionFacts {
    std::uint32_t cameraCount = 0;   // the channel count, at most 16
    std::uint32_t recorderType = 0;  // byte 4 of the login reply
    std::uint8_t videoStandard = 0;  // byte 5: nonzero selects the 25-frame rate list
};

// What a page reaches of the setup window's session. The setup window owns
// the worker; a page asks for it each time instead of keeping a pointer, so a
// session that ended can never be written through. Window thread only.
class PageSession {
public:
    virtual ~PageSession() = default;
    // The worker while a session is logged in and its menu information was
    // read; null otherwise.
    virtual CWork* loggedInWorker() = 0;
    // The facts of the session whose menu information the pages show.
    virtual SessionFacts facts() const = 0;
    // Where page writes wait for the recorder's apply answers.
    virtual ApplyTracker& applyTracker() = 0;
};

} // namespace vordel::remotesetup
