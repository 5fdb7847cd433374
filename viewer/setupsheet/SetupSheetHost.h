#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace viewer {

// What the recorder told the view in its login reply that the setup sheet uses.
struct SetupRecorderFacts {
    std::uint8_t recorderType = 0;    // login reply byte 4; 2 turns READ/WRITE into EXIT/SAVE
    std::uint8_t videoStandard = 0;   // byte 5; 0 selects the 3/5/10/15/30 frame rates
    std::uint8_t capability = 0;      // byte 6; bit 0: the recorder has a microphone input
    std::uint32_t channelCount = 16;  // byte 7
};

// What the setup sheet needs from its view. Every call comes from the GUI
// thread. Requests go out only while the view is logged in; the host decides
// and the sheet just asks.
class SetupSheetHost {
public:
    virtual ~SetupSheetHost() = default;

    // Read stream settings request (type 86, no payload); the host shows its waiting dialog first.
    virtual bool sendStreamSettingsRead() = 0;
    // Write stream settings request (type 87).
    virtual bool sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload) = 0;
    // Two-way audio settings request (type 138); for a read (u32 at offset 4 is 0)
    // the host shows its waiting dialog first.
    virtual bool sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload) = 0;
    // The caption of `key` in `section` of the viewer's caption file, else `key`.
    virtual QString caption(std::string_view section, std::string_view key) const = 0;
    // The login reply facts of the current session.
    virtual SetupRecorderFacts recorderFacts() const = 0;
    // The sheet was closed (close box, Escape or EXIT) and deletes itself once its
    // events are done: forget it here, do not delete it.
    virtual void setupSheetClosed() = 0;
};

} // namespace viewer
