#pragma once

#include "viewer/session/FrameStatusBlock.h"

#include <cstdint>

namespace viewer {

// What the key panel and the playback panel need from their view. Called on
// the view's (GUI) thread.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Sends the key packet (type 80) with `code`; only while logged in.
    virtual bool sendKey(std::uint16_t code) = 0;
    // Channels of the recorder (16 before the first login).
    virtual std::uint32_t channelCount() const = 0;
    // The status block of the latest video frame.
    virtual FrameStatusBlock latestStatus() const = 0;
    // The recorder mode the view applied last (-1: none yet).
    virtual int currentMode() const = 0;
    // The view's display-enabled flag (decoded frames are shown).
    virtual bool displayEnabled() const = 0;
    virtual void setDisplayEnabled(bool enabled) = 0;
    // Switches the view's key-panel button (20012) off.
    virtual void switchKeyPanelButtonOff() = 0;
    // Posts UM_PLAY_STATE with `state` to the view window.
    virtual void postPlayState(std::uint32_t state) = 0;
    // Recorder type byte of the login reply (3 pins the panels).
    virtual std::uint8_t recorderType() const = 0;
};

} // namespace viewer
