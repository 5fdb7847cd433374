/*
 * Builds and tears down one simulated recorder. start() makes the media first: video when the
 * build has it and the options ask for it, otherwise a null media. It then makes the recorder over
 * that media and the link server over the recorder, releasing whatever was already made if a later
 * step fails. stop() halts the server and the video, then destroys the server, recorder and media
 * in that order, since each one refers to the one made before it. The query methods read through
 * to the server or the recorder and give zeros before start().
 */
#include "dvrsim/Simulator.h"

#include "dvrsim/LinkServer.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/Recorder.h"

#if DVRSIM_HAVE_VIDEO
#include "dvrsim/VideoMedia.h"
#endif

namespace dvrsim {
namespace {

#if DVRSIM_HAVE_VIDEO
// Copies the video-related options field by field; VideoOptions fields not set here, such as the
// camera titles, keep their defaults.
VideoOptions videoOptionsFor(const SimulatorOptions& options)
{
    VideoOptions video;
    video.channels = options.channels;
    video.pal = options.pal;
    video.vga640 = options.vga640;
    video.frameRate = options.frameRate;
    video.bitRateKbps = options.bitRateKbps;
    video.keyLockAtSec = options.keyLockAtSec;
    video.alarmChannel = options.alarmChannel;
    return video;
}
#endif

} // namespace

Simulator::Simulator(SimulatorOptions options) : m_options(std::move(options)) {}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::videoAvailable()
{
    return DVRSIM_HAVE_VIDEO != 0;
}

bool Simulator::start()
{
    // A second start() while running returns true without rebuilding anything.
    if (m_server)
        return true;
    m_error.clear();
#if DVRSIM_HAVE_VIDEO
    if (m_options.video) {
        // The engine runs only while viewers watch, which is after the recorder exists.
        m_media = std::make_unique<VideoMedia>(
            videoOptionsFor(m_options), [this] { return m_recorder->clock().now(); }, m_options.micWav);
    }
#endif
    if (!m_media)
        m_media = std::make_unique<NullMedia>();
    m_recorder = Recorder::create(m_options, *m_media, m_error);
    if (!m_recorder) {
        m_media.reset();
        return false;
    }
    m_server = std::make_unique<LinkServer>(*m_recorder);
    // On failure m_error holds the server's message, and the server, recorder and media are
    // released newest first.
    if (!m_server->start(m_options.bindAddress, m_options.port, m_error)) {
        m_server.reset();
        m_recorder.reset();
        m_media.reset();
        return false;
    }
    return true;
}

void Simulator::stop()
{
    if (m_server)
        m_server->stop();
    if (m_media)
        m_media->stopVideo();
    m_server.reset();
    m_recorder.reset();
    m_media.reset();
}

bool Simulator::running() const
{
    return m_server != nullptr;
}

std::uint16_t Simulator::port() const
{
    return m_server ? m_server->port() : 0;
}

std::size_t Simulator::connectionCount() const
{
    return m_server ? m_server->connectionCount() : 0;
}

SimulatorStats Simulator::stats() const
{
    return m_recorder ? m_recorder->stats() : SimulatorStats{};
}

} // namespace dvrsim
