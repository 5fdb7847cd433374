#pragma once

#include <QAudioFormat>

#include <cstdint>

namespace viewer::qt {

// 8-bit unsigned mono at 4000 samples per second: what the recorder and the
// talk channel carry.
QAudioFormat pcm8Mono4000();

// One 8-bit unsigned sample written as one frame of `format` (every channel).
// Returns the bytes written: format.bytesPerFrame().
int writeFrame(const QAudioFormat& format, std::uint8_t sample, char* out);

// The first channel of one frame of `format`, as an 8-bit unsigned sample.
std::uint8_t readFrame(const QAudioFormat& format, const char* frame);

} // namespace viewer::qt
