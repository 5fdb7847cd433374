/*
 * Serves QAudioSink pulls from a looping buffer of recorder audio. Writers fill segments, and each
 * readData call steps a fractional read position through the buffer at 4000 bytes per second of
 * device time. Each byte is scaled by the volume gain and written as one device frame. One mutex
 * guards all shared state, and segment notifications gathered during a read are sent only after it
 * is released.
 */
#include "viewer/media/qt/LoopBuffer.h"

#include "viewer/media/qt/SampleFormat.h"

#include <cmath>
#include <vector>

namespace viewer::qt {

namespace {
constexpr double kBufferRate = 4000.0;
}

LoopBuffer::LoopBuffer(QAudioFormat deviceFormat, SoundDevice::Notify notify, QObject* parent)
    : QIODevice(parent),
      m_format(deviceFormat),
      m_notify(std::move(notify)),
      m_step(kBufferRate / std::max(1, deviceFormat.sampleRate()))
{
    // 128 is the centre of 8-bit unsigned audio, so an unwritten buffer plays as silence.
    m_buffer.fill(128);
}

void LoopBuffer::writeSegment(unsigned index, const std::uint8_t* bytes)
{
    if (index >= SoundDevice::kSegments)
        return;
    std::lock_guard lock(m_mutex);
    std::copy_n(bytes, SoundDevice::kSegmentBytes, m_buffer.begin() + index * SoundDevice::kSegmentBytes);
}

void LoopBuffer::rewind()
{
    std::lock_guard lock(m_mutex);
    m_position = 0;
}

void LoopBuffer::setPlaying(bool playing)
{
    std::lock_guard lock(m_mutex);
    m_playing = playing;
}

void LoopBuffer::setVolume(int hundredthsDb)
{
    std::lock_guard lock(m_mutex);
    m_volume = std::clamp(hundredthsDb, SoundDevice::kVolumeMuted, 0);
    // The gain is 10^(hundredths/2000): -600 gives about 0.5, and the muted level gives exactly 0.
    m_gain = m_volume <= SoundDevice::kVolumeMuted ? 0.0 : std::pow(10.0, m_volume / 2000.0);
}

int LoopBuffer::volume() const
{
    std::lock_guard lock(m_mutex);
    return m_volume;
}

qint64 LoopBuffer::bytesAvailable() const
{
    // An endless source: always a second's worth.
    return m_format.bytesForDuration(1000000) + QIODevice::bytesAvailable();
}

qint64 LoopBuffer::readData(char* data, qint64 maxSize)
{
    const int frameBytes = m_format.bytesPerFrame();
    if (frameBytes <= 0 || maxSize < frameBytes)
        return 0;
    const qint64 frames = maxSize / frameBytes;
    std::vector<unsigned> passed;
    {
        std::lock_guard lock(m_mutex);
        for (qint64 i = 0; i < frames; ++i) {
            std::uint8_t sample = 128;
            if (m_playing) {
                const auto index = static_cast<std::size_t>(m_position);
                sample = static_cast<std::uint8_t>(
                    std::lround(128.0 + (static_cast<int>(m_buffer[index]) - 128) * m_gain));
                const double next = m_position + m_step;
                const std::size_t offset = index % SoundDevice::kSegmentBytes;
                const auto nextIndex = static_cast<std::size_t>(next);
                // Crossing byte 66 of the segment reports it once.
                if (offset <= SoundDevice::kNotifyOffset
                    && nextIndex - (index - offset) > SoundDevice::kNotifyOffset)
                    passed.push_back(static_cast<unsigned>(index / SoundDevice::kSegmentBytes));
                // Wrapping subtracts rather than resets, so the fractional part carries into the
                // next pass over the buffer.
                m_position = next >= SoundDevice::kBufferBytes ? next - SoundDevice::kBufferBytes : next;
            }
            writeFrame(m_format, sample, data + i * frameBytes);
        }
    }
    // Callbacks run outside the lock, so a callback that calls back into this buffer does not try
    // to take the mutex it already holds.
    if (m_notify)
        for (const unsigned segment : passed)
            m_notify(segment);
    return frames * frameBytes;
}

} // namespace viewer::qt
