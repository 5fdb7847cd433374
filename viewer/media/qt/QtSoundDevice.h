#pragma once

#include "viewer/media/SoundDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>

class QAudioSink;

namespace viewer::qt {

class LoopBuffer;

// SoundDevice on a QAudioSink pulling from a LoopBuffer. Created, opened and
// destroyed on a thread with a Qt event loop (the view's); the other calls
// only touch the loop buffer and may come from any thread.
class QtSoundDevice final : public SoundDevice {
public:
    // Null when the machine has no audio output: the viewer then has no
    // recorder audio. `device` defaults to the system's default output.
    static std::unique_ptr<QtSoundDevice> create(const QAudioDevice& device = {});
    ~QtSoundDevice() override;

    bool open(Notify notify) override;
    void writeSegment(unsigned index, std::span<const std::uint8_t> bytes) override;
    void rewind() override;
    void play() override;
    void stop() override;
    int volume() const override;
    void setVolume(int hundredthsDb) override;

    // The format the device plays (8-bit mono 4000 Hz when it takes that).
    QAudioFormat deviceFormat() const { return m_format; }

private:
    QtSoundDevice(QAudioDevice device, QAudioFormat format);

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<LoopBuffer> m_loop;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace viewer::qt
