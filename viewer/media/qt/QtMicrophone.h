#pragma once

#include "viewer/media/Microphone.h"
#include "viewer/media/qt/CaptureConverter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class QAudioSource;
class QIODevice;

namespace viewer::qt {

// Microphone on QAudioSource: captured sound as 8-bit unsigned mono at 4000
// samples per second (converted when the device records another format),
// handed over in 800-byte buffers. Lives on a thread with a Qt event loop.
class QtMicrophone final : public QObject, public Microphone {
    Q_OBJECT
public:
    using BufferReady = std::function<void(std::span<const std::uint8_t>)>;

    // Null when the machine has no audio input. `ready` gets every full buffer
    // (the view sends it as UM_MIC_DATA).
    static std::unique_ptr<QtMicrophone> create(BufferReady ready, const QAudioDevice& device = {});
    ~QtMicrophone() override;

    bool start() override;
    void stop() override;

    QAudioFormat deviceFormat() const { return m_format; }

private:
    QtMicrophone(BufferReady ready, QAudioDevice device, QAudioFormat format);
    void readAvailable();

    QAudioDevice m_device;
    QAudioFormat m_format;
    CaptureConverter m_converter;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr;  // owned by m_source
};

} // namespace viewer::qt
