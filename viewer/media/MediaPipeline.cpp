/*
 * Wires the view's media together: the window thread feeds video into VideoIntake and audio into
 * the sound player, the decode worker moves ring records into the decoded-frame queue, the display
 * worker draws them, and the microphone worker sends captured talk audio to the host. The workers
 * meet only through the rings, the queue and signalWork() calls. Each worker handles one item per
 * wake-up and wakes itself again while work remains. The display stage reaches the decode worker,
 * the intake's frame rate and the sound player through lambdas that capture this.
 */
#include "viewer/media/MediaPipeline.h"

#include "viewer/media/SteadyMediaClock.h"

#include <algorithm>

namespace viewer {

namespace {

// Falls back to SteadyMediaClock when no clock was given, so m_clock, declared before m_display,
// is set when the display stage binds *m_clock.
std::unique_ptr<MediaClock> orSteadyClock(std::unique_ptr<MediaClock> clock)
{
    return clock ? std::move(clock) : std::make_unique<SteadyMediaClock>();
}

} // namespace

// m_decode and m_display dereference the decoder, display and clock, which are declared and
// initialised before them; parts.decoder and parts.display must therefore be non-null.
MediaPipeline::MediaPipeline(MediaHost& host, MediaPipelineParts parts)
    : m_host(host),
      m_decoder(std::move(parts.decoder)),
      m_videoDisplay(std::move(parts.display)),
      m_clock(orSteadyClock(std::move(parts.clock))),
      m_soundDevice(std::move(parts.soundDevice)),
      m_microphoneFactory(std::move(parts.microphoneFactory)),
      m_intake(m_videoRing, m_microphoneRing, m_thirdRing),
      m_decode(m_queue, m_videoRing, *m_decoder),
      m_display(m_queue, m_videoRing, *m_videoDisplay, host, *m_clock,
                DisplayStageLinks{
                    [this] { m_decodeWorker.signalWork(); },
                    [this] { return m_intake.frameRate(); },
                    [this](std::uint32_t timestamp) {
                        // There may be no sound player, or it may have been dropped at
                        // construction, so the timestamp is passed on only when one exists.
                        if (m_soundPlayer)
                            m_soundPlayer->setVideoPosition(timestamp);
                    },
                }),
      m_microphoneRecord(MediaRing::kCapacity, 0),
      m_audioOutRecord(MediaRing::kCapacity, 0)
{
    if (m_soundDevice) {
        m_soundPlayer = std::make_unique<SoundPlayer>(*m_soundDevice, parts.soundThreading);
        // A player that is not ready is discarded together with its device, which leaves the
        // pipeline without recorder audio.
        if (!m_soundPlayer->ready()) {
            m_soundPlayer.reset();
            m_soundDevice.reset();
        }
    }
}

MediaPipeline::~MediaPipeline()
{
    // The workers are stopped first because they use the rings, the queue, the stages and the
    // host; the microphone and the sound player follow.
    stopWorkers();
    if (m_microphone)
        m_microphone->stop();
    m_soundPlayer.reset();
}

void MediaPipeline::recreateDecoder()
{
    // The decode step holds the queue's lock while it uses the decoder.
    auto lock = m_queue.lock();
    m_decoder->recreate();
}

void MediaPipeline::resetCounters()
{
    m_intake.resetCounters();
    m_display.resetCounters();
    // The pacing reset is only requested here; the display worker applies it at its next step
    // because m_pacer belongs to that thread.
    m_display.requestPacingReset();
}

void MediaPipeline::startWorkers()
{
    m_decodeWorker.start([this](std::stop_token stop) { decodeWork(stop); });
    m_displayWorker.start([this](std::stop_token stop) { displayWork(stop); });
    m_audioOutWorker.start([this](std::stop_token stop) { audioOutWork(stop); });
    m_microphoneWorker.start([this](std::stop_token stop) { microphoneWork(stop); });
}

void MediaPipeline::stopWorkers()
{
    m_decodeWorker.stop();
    m_displayWorker.stop();
    m_audioOutWorker.stop();
    m_microphoneWorker.stop();
}

bool MediaPipeline::workersRunning() const
{
    return m_decodeWorker.running() || m_displayWorker.running() || m_audioOutWorker.running()
        || m_microphoneWorker.running();
}

void MediaPipeline::videoFrameIn(std::span<const std::uint8_t> frame, const StreamInfo& info)
{
    if (m_tap)
        m_tap->videoFrameReceived(frame, info);
    // Only a Queued result wakes the decode worker; any other intake result leaves it asleep.
    if (m_intake.frameIn(frame, info) == VideoIntake::Result::Queued)
        m_decodeWorker.signalWork();
}

void MediaPipeline::emptyQueues()
{
    m_videoRing.clear();
    m_microphoneRing.clear();
    m_thirdRing.clear();
    m_queue.clear();
    // The latch is closed after the rings and the queue are emptied.
    m_intake.closeLatch();
}

void MediaPipeline::clearDisplay()
{
    m_videoDisplay->clear();
    // Clearing the surface also forgets the shown picture, so shownPicture() never returns a
    // picture that is no longer on screen.
    m_display.forgetShownPicture();
}

void MediaPipeline::resetAfterDisconnect()
{
    if (m_tap)
        m_tap->streamEnded();
    m_intake.closeLatch();
    m_intake.resetCounters();
    m_display.resetCounters();
}

void MediaPipeline::setCameraTitle(std::uint32_t channel, std::span<const std::uint8_t> title)
{
    std::array<std::uint8_t, VideoDisplay::kTitleBytes> bytes{};
    // The title is cut or zero-padded to kTitleBytes; for example, a 5-byte title leaves the
    // remaining bytes zero.
    std::copy_n(title.begin(), std::min(title.size(), bytes.size()), bytes.begin());
    m_videoDisplay->setCameraTitle(channel, bytes);
}

void MediaPipeline::audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs)
{
    if (m_tap)
        m_tap->audioReceived(bytes, timestampMs);
    if (m_soundPlayer)
        m_soundPlayer->audioIn(bytes, timestampMs);
}

void MediaPipeline::allowSoundStart()
{
    if (m_soundPlayer)
        m_soundPlayer->allowStart();
}

void MediaPipeline::stopSound()
{
    if (m_soundPlayer)
        m_soundPlayer->stopAndEmpty();
}

void MediaPipeline::startMicrophone()
{
    if (!m_microphone && m_microphoneFactory)
        m_microphone = m_microphoneFactory();
    if (m_microphone)
        m_microphone->start();
}

void MediaPipeline::stopMicrophone()
{
    if (m_microphone)
        m_microphone->stop();
}

void MediaPipeline::microphoneDataIn(std::span<const std::uint8_t> bytes)
{
    // The capture buffer is split into records of at most Microphone::kBufferBytes each, and the
    // worker is signalled after every piece stored.
    for (std::size_t offset = 0; offset < bytes.size(); offset += Microphone::kBufferBytes) {
        const auto piece = bytes.subspan(offset, std::min(Microphone::kBufferBytes, bytes.size() - offset));
        // When a piece does not fit, the whole ring is emptied, which discards older unsent talk
        // audio as well.
        if (!m_microphoneRing.put(RecordHeader{}, piece)) {
            m_microphoneRing.clear();
            return;  // the rest of this capture buffer is dropped
        }
        m_microphoneWorker.signalWork();
    }
}

DecodeStage::Outcome MediaPipeline::decodeOnce(std::stop_token stop)
{
    const DecodeStage::Outcome outcome = m_decode.step();
    // Texts go out after the step, with no media lock held: the window
    // thread may be waiting for the queue's lock.
    if (outcome == DecodeStage::Outcome::BadStartCode)
        m_host.addDiagnosticLine(kInvalidH264, stop);
    else if (outcome == DecodeStage::Outcome::DecodeFailed)
        m_host.showStatusText(kPleaseReconnect, stop);
    return outcome;
}

DisplayStage::Outcome MediaPipeline::displayOnce(std::stop_token stop)
{
    return m_display.step(stop);
}

bool MediaPipeline::sendMicrophoneOnce()
{
    // take() returns nullopt on an empty ring, and then nothing is sent.
    const auto header = m_microphoneRing.take(m_microphoneRecord);
    if (!header)
        return false;
    return m_host.sendTalkAudio(std::span<const std::uint8_t>(m_microphoneRecord.data(), header->length));
}

// One item per wake-up; a worker wakes itself again while work is left, so a
// burst whose signals coalesced is still drained.
void MediaPipeline::decodeWork(std::stop_token stop)
{
    const DecodeStage::Outcome outcome = decodeOnce(stop);
    if (outcome == DecodeStage::Outcome::Decoded)
        m_displayWorker.signalWork();
    // QueueFull and RingEmpty end the self-wakeup: a full queue waits for slotFreed from the
    // display step, and an empty ring waits for the next queued frame.
    if (outcome != DecodeStage::Outcome::QueueFull && outcome != DecodeStage::Outcome::RingEmpty
        && m_videoRing.count() > 0)
        m_decodeWorker.signalWork();
}

void MediaPipeline::displayWork(std::stop_token stop)
{
    // The worker wakes itself again only after a step that took a picture, and only while more
    // pictures are queued.
    if (displayOnce(stop) != DisplayStage::Outcome::Empty && m_queue.count() > 0)
        m_displayWorker.signalWork();
}

void MediaPipeline::microphoneWork(std::stop_token)
{
    sendMicrophoneOnce();
    if (m_microphoneRing.count() > 0)
        m_microphoneWorker.signalWork();
}

void MediaPipeline::audioOutWork(std::stop_token)
{
    // The wave output behind this worker is never opened: records are drained.
    m_thirdRing.take(m_audioOutRecord);
}

} // namespace viewer
