/*
 * SimulatorFrames drives the recorder simulator's screen and media engine directly, so each call
 * to next() returns one encoded frame exactly as the simulator would send it. The engine is given
 * a reference to the screen, so the screen is created first. Because its member is declared
 * earlier, it is also destroyed after the engine. valid() reports whether the engine could encode;
 * infoOf turns a frame's key flag, timestamp and rate into the StreamInfo the viewer receives.
 */
#pragma once

#include "dvrsim/video/MediaEngine.h"
#include "dvrsim/video/RecorderScreen.h"
#include "viewer/session/ViewerMedia.h"

#include <memory>

namespace vordel::capture::test {

// Frames exactly as the recorder simulator sends them (status block, then
// H.264), made one at a time without a network.
class SimulatorFrames {
public:
    explicit SimulatorFrames(std::uint32_t fps = 30, std::uint32_t keyInterval = 10, std::uint32_t channels = 4)
    {
        m_options.channels = channels;
        m_options.frameRate = fps;
        m_options.keyIntervalFrames = keyInterval;
        // A low bit rate and the fastest preset keep frame encoding quick in tests.
        m_options.bitRateKbps = 600;
        m_options.x264Preset = "ultrafast";
        m_screen = std::make_unique<dvrsim::RecorderScreen>(m_options);
        m_engine = std::make_unique<dvrsim::MediaEngine>(m_options, *m_screen,
                                                         [] { return vordel::DvrTime{1, 5, 2024, 0, 5, 30, 12}; });
    }

    bool valid() const { return m_engine->valid(); }
    dvrsim::VideoFrame next() { return m_engine->produceFrame(); }
    dvrsim::RecorderScreen& screen() { return *m_screen; }

    static viewer::StreamInfo infoOf(const dvrsim::VideoFrame& frame)
    {
        return viewer::StreamInfo{frame.keyFrame, frame.timestampMs, frame.frameRate};
    }

private:
    dvrsim::VideoOptions m_options;
    std::unique_ptr<dvrsim::RecorderScreen> m_screen;
    std::unique_ptr<dvrsim::MediaEngine> m_engine;
};

} // namespace vordel::capture::test
