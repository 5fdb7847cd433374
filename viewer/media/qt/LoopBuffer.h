#pragma once

#include "viewer/media/SoundDevice.h"

#include <QAudioFormat>
#include <QIODevice>

#include <array>
#include <cstdint>
#include <mutex>

namespace viewer::qt {

// The sound player's looping 2000-byte buffer as a pull source for
// QAudioSink: read position advances at 4000 samples per second of the
// device's time, samples are converted to the device's format, and passing
// byte 66 of a segment reports that segment's notification. Stopped, it
// gives silence; volume is applied to the samples.
class LoopBuffer final : public QIODevice {
    Q_OBJECT
public:
    LoopBuffer(QAudioFormat deviceFormat, SoundDevice::Notify notify, QObject* parent = nullptr);

    void writeSegment(unsigned index, const std::uint8_t* bytes);
    void rewind();
    void setPlaying(bool playing);
    // Hundredths of a decibel: 0 full, SoundDevice::kVolumeMuted silent.
    void setVolume(int hundredthsDb);
    int volume() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Open it with QIODevice::Unbuffered: read-ahead would play stale samples.

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QAudioFormat m_format;
    SoundDevice::Notify m_notify;
    double m_step;  // buffer bytes per device frame

    mutable std::mutex m_mutex;
    std::array<std::uint8_t, SoundDevice::kBufferBytes> m_buffer{};  // guarded by m_mutex
    double m_position = 0;                                          // guarded by m_mutex
    bool m_playing = false;                                         // guarded by m_mutex
    int m_volume = 0;                                               // guarded by m_mutex
    double m_gain = 1.0;                                            // guarded by m_mutex
};

} // namespace viewer::qt
