/*
 * Adapts a MediaEngine to the recorder's media interface. The engine exists only between
 * startVideo and stopVideo; it encodes the screen model and passes each non-empty frame to the
 * sink as an EncodedFrame. m_mutex guards the engine pointer, the options and the error text. A
 * stream-settings change updates the options and, while video runs, restarts the engine with them.
 * Keys, PTZ and playback go straight to the screen model, talk audio comes from the tone
 * generator, and microphone audio is appended to the WAV file when one was opened.
 */
#include "dvrsim/VideoMedia.h"

#include "dvrsim/MenuLayout.h"

#include <cstdio>

namespace dvrsim {
namespace {

// Bit rate of a stream type: the presets by name, a custom stream by quality.
std::uint32_t bitRateFor(const packets::StreamSettings& settings)
{
    // Types 1..3 map to 128, 256 and 512 kbps. Any other type uses the quality index, so quality
    // index 2 gives 1536, and an index above 3 falls back to 384.
    static constexpr std::uint32_t kPresets[] = {0, 128, 256, 512};
    static constexpr std::uint32_t kQualities[] = {384, 768, 1536, 3000};
    if (settings.type >= 1 && settings.type <= 3)
        return kPresets[settings.type];
    return kQualities[settings.qualityIndex <= 3 ? settings.qualityIndex : 0];
}

} // namespace

VideoMedia::VideoMedia(VideoOptions options, MediaEngine::Clock clock, std::optional<std::filesystem::path> micWav)
    : m_options(std::move(options)), m_clock(std::move(clock)), m_screen(m_options)
{
    if (micWav && !m_wav.open(*micWav))
        std::fprintf(stderr, "dvrsim: cannot write %s: %s\n", micWav->c_str(), m_wav.lastError().c_str());
}

VideoMedia::~VideoMedia()
{
    stopVideo();
    m_wav.close();
}

bool VideoMedia::startEngine()
{
    m_engine = std::make_unique<MediaEngine>(m_options, m_screen, m_clock);
    if (!m_engine->valid()) {
        m_error = m_engine->lastError();
        m_engine.reset();
        return false;
    }
    // The callback captures a copy of the sink, so it does not read m_sink while another call on
    // this object replaces it.
    FrameSink sink = m_sink;
    const bool started = m_engine->start([sink](const VideoFrame& frame) {
        if (frame.data.empty())
            return;  // the encoder failed on this frame
        sink(EncodedFrame{frame.keyFrame, frame.timestampMs, frame.frameRate, frame.data});
    });
    if (!started)
        m_error = m_engine->lastError();
    return started;
}

bool VideoMedia::startVideo(FrameSink sink)
{
    std::lock_guard lock(m_mutex);
    // Only one engine at a time: a second startVideo returns false and keeps the first sink.
    if (m_engine)
        return false;
    m_sink = std::move(sink);
    return startEngine();
}

void VideoMedia::stopVideo()
{
    // The engine is moved out under the lock and stopped after the lock is released, so waiting
    // for the engine to stop does not hold m_mutex.
    std::unique_ptr<MediaEngine> engine;
    {
        std::lock_guard lock(m_mutex);
        engine = std::move(m_engine);
    }
    if (engine)
        engine->stop();
}

void VideoMedia::requestKeyFrame()
{
    std::lock_guard lock(m_mutex);
    if (m_engine)
        m_engine->requestKeyFrame();
}

void VideoMedia::applyStreamSettings(const packets::StreamSettings& settings)
{
    std::lock_guard lock(m_mutex);
    // A frame-rate index above 4 falls back to entry 0 of the table for the current standard.
    m_options.frameRate = menu::frameRates(m_options.pal)[settings.frameRateIndex <= 4 ? settings.frameRateIndex : 0];
    m_options.bitRateKbps = bitRateFor(settings);
    if (!m_engine)
        return;
    m_engine->stop();  // the sink never takes m_mutex, so joining here cannot deadlock
    m_engine.reset();
    startEngine();
}

bool VideoMedia::pressKey(std::uint16_t code)
{
    return m_screen.pressKey(code) == KeyResult::Applied;
}

bool VideoMedia::ptzAction(std::uint32_t channelIndex, std::uint32_t action)
{
    return m_screen.ptzAction(channelIndex, action);
}

bool VideoMedia::startPlayback(const vordel::DvrTime& from)
{
    return m_screen.startPlayback(from);
}

void VideoMedia::stopPlayback()
{
    m_screen.stopPlayback();
}

void VideoMedia::setCameraTitles(const std::vector<std::string>& titles)
{
    std::lock_guard lock(m_mutex);
    m_options.cameraTitles = titles;
}

std::vector<std::uint8_t> VideoMedia::talkAudio(std::size_t bytes)
{
    return m_tone.next(bytes);
}

std::uint32_t VideoMedia::streamTimeMs() const
{
    std::lock_guard lock(m_mutex);
    return m_engine ? m_engine->streamTimeMs() : 0;
}

void VideoMedia::microphoneAudio(std::span<const std::uint8_t> bytes)
{
    if (m_wav.isOpen())
        m_wav.write(bytes);
}

std::string VideoMedia::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

} // namespace dvrsim
