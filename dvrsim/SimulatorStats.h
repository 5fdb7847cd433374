#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace dvrsim {

// Counters of what the simulated recorder saw and did; a copy is a snapshot.
struct SimulatorStats {
    std::array<std::uint64_t, 8> loginsByCode{};  // index = reply code; 7 counts every other code
    std::map<std::uint16_t, std::uint64_t> packetsByType;  // packets received, by type
    std::uint64_t connectionsAccepted = 0;
    std::uint64_t connectionsClosed = 0;
    std::uint64_t protocolErrors = 0;     // frames that made the recorder close the link
    std::uint64_t unexpectedPackets = 0;  // packets ignored: wrong state, rights, size or value
    std::uint64_t menuWritesStored = 0;
    std::uint64_t menuWritesRefused = 0;
    std::uint64_t appliesAccepted = 0;
    std::uint64_t appliesRejected = 0;
    std::uint64_t talkGrants = 0;
    std::uint64_t talkAudioBytesSent = 0;
    std::uint64_t microphoneBytes = 0;
    std::uint64_t videoFramesSent = 0;
    std::uint64_t videoFramesDropped = 0;
    std::uint64_t keepAlivesSent = 0;
    std::uint64_t malformedFramesSent = 0;
};

} // namespace dvrsim
