#pragma once

#include <QAudioFormat>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace viewer::qt {

// Turns captured bytes of a device format into 8-bit unsigned mono samples
// at 4000 per second (first channel, nearest sample) and hands out buffers of
// a fixed size.
class CaptureConverter {
public:
    using BufferReady = std::function<void(std::span<const std::uint8_t>)>;

    CaptureConverter(QAudioFormat deviceFormat, std::size_t bufferBytes, BufferReady ready);

    // Any number of bytes; a frame split across two calls is joined.
    void consume(const char* data, qint64 size);
    // Forgets a part-filled buffer and a split frame: the next talk starts afresh.
    void reset();

private:
    QAudioFormat m_format;
    std::size_t m_bufferBytes;
    BufferReady m_ready;
    double m_step;       // output samples per device frame
    double m_phase = 0;  // progress towards the next output sample
    std::vector<std::uint8_t> m_buffer;
    std::vector<char> m_partial;  // the start of a split frame
};

} // namespace viewer::qt
