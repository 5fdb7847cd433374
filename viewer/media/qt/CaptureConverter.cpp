/*
 * Resamples captured device frames to 4000 per second by phase accumulation, keeping the first
 * channel, and hands out each filled buffer through the callback.
 */
#include "viewer/media/qt/CaptureConverter.h"

#include "viewer/media/qt/SampleFormat.h"

#include <algorithm>

namespace viewer::qt {

// A 48000 Hz device gives a step of 1/12, so every twelfth frame becomes an output sample. The max
// with 1 keeps a zero rate from dividing by zero.
CaptureConverter::CaptureConverter(QAudioFormat deviceFormat, std::size_t bufferBytes, BufferReady ready)
    : m_format(deviceFormat),
      m_bufferBytes(bufferBytes),
      m_ready(std::move(ready)),
      m_step(4000.0 / std::max(1, deviceFormat.sampleRate()))
{
    m_buffer.reserve(bufferBytes);
}

void CaptureConverter::consume(const char* data, qint64 size)
{
    const int frameBytes = m_format.bytesPerFrame();
    if (frameBytes <= 0 || size <= 0)
        return;
    std::vector<char> joined;
    // Leftover bytes from the previous call go in front of the new data so the split frame is read
    // whole; this needs a copy because the caller's data cannot be extended.
    if (!m_partial.empty()) {
        joined = m_partial;
        joined.insert(joined.end(), data, data + size);
        m_partial.clear();
        data = joined.data();
        size = static_cast<qint64>(joined.size());
    }
    const qint64 frames = size / frameBytes;
    for (qint64 i = 0; i < frames; ++i) {
        m_phase += m_step;
        if (m_phase < 1.0)
            continue;
        m_phase -= 1.0;
        m_buffer.push_back(readFrame(m_format, data + i * frameBytes));
        if (m_buffer.size() == m_bufferBytes) {
            if (m_ready)
                m_ready(m_buffer);
            m_buffer.clear();
        }
    }
    // Bytes past the last whole frame wait for the next call.
    m_partial.assign(data + frames * frameBytes, data + size);
}

void CaptureConverter::reset()
{
    m_buffer.clear();
    m_partial.clear();
    m_phase = 0;
}

} // namespace viewer::qt
