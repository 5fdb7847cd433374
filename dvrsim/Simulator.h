#pragma once

#include "dvrsim/SimulatorOptions.h"
#include "dvrsim/SimulatorStats.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dvrsim {

class LinkServer;
class Recorder;
class RecorderMedia;

// One simulated recorder: its state, its media and the link server. Used by
// the dvrsim program and, in-process, by the end-to-end tests.
class Simulator {
public:
    explicit Simulator(SimulatorOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Loads the state, opens the port and starts serving; false with
    // lastError() when the state folder or the port cannot be used.
    bool start();
    // Closes every connection and stops the media; safe to call twice.
    void stop();
    bool running() const;

    // The port served (the one picked for port 0); 0 before start().
    std::uint16_t port() const;
    std::size_t connectionCount() const;
    SimulatorStats stats() const;
    const std::string& lastError() const { return m_error; }
    const SimulatorOptions& options() const { return m_options; }

    // The recorder's state and media, valid between start() and stop().
    Recorder* recorder() { return m_recorder.get(); }
    RecorderMedia* media() { return m_media.get(); }

    // True when this build can produce video.
    static bool videoAvailable();

private:
    SimulatorOptions m_options;
    std::string m_error;
    std::unique_ptr<RecorderMedia> m_media;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<LinkServer> m_server;
};

} // namespace dvrsim
