#pragma once

#include "linkapi/NSMGAPI.h"
#include "platform/TestWindow.h"
#include "viewer/session/ViewerMedia.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vordel::bench {

// A viewer's session with a recorder over the link library, logged in as the
// administrator: every video frame (FrameStatusBlock and H.264 data) goes to
// `onFrame` with the stream information the recorder sent before it. It runs
// on the caller's thread, which pumps window().
class RecorderLink {
public:
    using FrameHandler = std::function<void(std::span<const std::uint8_t> frame, const viewer::StreamInfo& info)>;

    // Connects to 127.0.0.1:`port` and logs in; loggedIn() says whether that worked.
    RecorderLink(std::uint16_t port, FrameHandler onFrame);
    ~RecorderLink();
    RecorderLink(const RecorderLink&) = delete;
    RecorderLink& operator=(const RecorderLink&) = delete;

    bool loggedIn() const { return m_loginCode == 1; }
    platform::TestWindow& window() { return m_window; }

private:
    platform::LResult handle(const platform::Message& message);

    FrameHandler m_onFrame;
    platform::TestWindow m_window;
    NSMG_SESSION m_session = nullptr;
    viewer::StreamInfo m_info;
    int m_connected = 0;  // 1 connected, -1 refused
    bool m_version = false;
    std::uint32_t m_loginCode = 0;
};

} // namespace vordel::bench
