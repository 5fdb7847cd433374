#include "viewer/media/qt/QtSoundDevice.h"

#include "viewer/media/qt/LoopBuffer.h"
#include "viewer/media/qt/SampleFormat.h"

#include <QAudioSink>
#include <QMediaDevices>

namespace viewer::qt {

std::unique_ptr<QtSoundDevice> QtSoundDevice::create(const QAudioDevice& device)
{
    const QAudioDevice chosen = device.isNull() ? QMediaDevices::defaultAudioOutput() : device;
    if (chosen.isNull())
        return nullptr;
    const QAudioFormat wanted = pcm8Mono4000();
    const QAudioFormat format = chosen.isFormatSupported(wanted) ? wanted : chosen.preferredFormat();
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return nullptr;
    return std::unique_ptr<QtSoundDevice>(new QtSoundDevice(chosen, format));
}

QtSoundDevice::QtSoundDevice(QAudioDevice device, QAudioFormat format)
    : m_device(std::move(device)), m_format(format)
{
}

QtSoundDevice::~QtSoundDevice()
{
    if (!m_sink) {
        if (m_loop)
            m_loop->close();
        return;
    }
    // Destroying a sink runs the event loop, and the device goes inside the
    // view's destruction: the stopped sink (with the buffer it read) is
    // deleted later, from the event loop, where nothing is half destroyed.
    m_sink->stop();
    m_loop->close();
    m_loop.release()->setParent(m_sink.get());
    m_sink.release()->deleteLater();
}

bool QtSoundDevice::open(Notify notify)
{
    m_loop = std::make_unique<LoopBuffer>(m_format, std::move(notify));
    if (!m_loop->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_sink = std::make_unique<QAudioSink>(m_device, m_format);
    // Small device buffer: notifications follow the play position closely.
    m_sink->setBufferSize(m_format.bytesForDuration(100000));
    m_sink->start(m_loop.get());
    if (m_sink->error() != QAudio::NoError) {
        m_sink.reset();
        return false;
    }
    return true;
}

void QtSoundDevice::writeSegment(unsigned index, std::span<const std::uint8_t> bytes)
{
    if (m_loop && bytes.size() >= kSegmentBytes)
        m_loop->writeSegment(index, bytes.data());
}

void QtSoundDevice::rewind()
{
    if (m_loop)
        m_loop->rewind();
}

void QtSoundDevice::play()
{
    if (m_loop)
        m_loop->setPlaying(true);
}

void QtSoundDevice::stop()
{
    if (m_loop)
        m_loop->setPlaying(false);
}

int QtSoundDevice::volume() const
{
    return m_loop ? m_loop->volume() : 0;
}

void QtSoundDevice::setVolume(int hundredthsDb)
{
    if (m_loop)
        m_loop->setVolume(hundredthsDb);
}

} // namespace viewer::qt
