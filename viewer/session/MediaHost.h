#pragma once

#include "common/DvrTime.h"
#include "viewer/session/FrameStatusBlock.h"

#include <cstdint>
#include <span>
#include <stop_token>
#include <string_view>

namespace viewer {

// A date and time as shown to the operator.
struct DisplayDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The view as the media workers see it. Implemented by the viewer session;
// called from the decode, display and microphone workers. Calls that reach the
// window thread synchronously take the worker's stop token, so a worker being
// stopped from that thread never deadlocks.
class MediaHost {
public:
    virtual ~MediaHost() = default;

    // A status text (looked up in the caption file), e.g. "PLEASE RECONNECT".
    virtual void showStatusText(std::string_view text, std::stop_token stop) = 0;
    // A diagnostic line added as it is, e.g. "INVALID H264 DATA".
    virtual void addDiagnosticLine(std::string_view line, std::stop_token stop) = 0;

    // Display step, after the division calls: the view reacts to the frame's
    // status (playback panel state, latest status copy, mode change texts,
    // rights, PTZ mode, any-channel flag, key lock).
    virtual void applyFrameStatus(const FrameStatusBlock& status, std::stop_token stop) = 0;

    // Display enabled flag (connect sets it, an access denial clears it, the
    // key panel's video key inverts it).
    virtual bool displayEnabled() const = 0;
    // Login reply byte 5: 0 means the viewer deinterlaces 640-wide pictures.
    virtual std::uint8_t deinterlaceOff() const = 0;
    // Recorder time to display time (time zone and daylight saving).
    virtual DisplayDateTime toDisplayTime(const vordel::DvrTime& recorderTime) const = 0;

    // Microphone worker: sends the talk audio header (type 99) and the bytes,
    // only while logged in and talking. False when nothing was sent.
    virtual bool sendTalkAudio(std::span<const std::uint8_t> bytes) = 0;
};

} // namespace viewer
