#include "viewer/media/qt/QtMicrophone.h"

#include "viewer/media/qt/SampleFormat.h"

#include <QAudioSource>
#include <QMediaDevices>

namespace viewer::qt {

std::unique_ptr<QtMicrophone> QtMicrophone::create(BufferReady ready, const QAudioDevice& device)
{
    const QAudioDevice chosen = device.isNull() ? QMediaDevices::defaultAudioInput() : device;
    if (chosen.isNull())
        return nullptr;
    const QAudioFormat wanted = pcm8Mono4000();
    const QAudioFormat format = chosen.isFormatSupported(wanted) ? wanted : chosen.preferredFormat();
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return nullptr;
    return std::unique_ptr<QtMicrophone>(new QtMicrophone(std::move(ready), chosen, format));
}

QtMicrophone::QtMicrophone(BufferReady ready, QAudioDevice device, QAudioFormat format)
    : m_device(std::move(device)), m_format(format), m_converter(format, kBufferBytes, std::move(ready))
{
}

QtMicrophone::~QtMicrophone()
{
    if (!m_source)
        return;
    // As with the sound device: destroying a source runs the event loop, so
    // the stopped source is deleted later, from the event loop.
    m_source->stop();
    m_source.release()->deleteLater();
}

bool QtMicrophone::start()
{
    if (!m_source) {
        m_source = std::make_unique<QAudioSource>(m_device, m_format);
        m_source->setBufferSize(m_format.bytesForDuration(200000) * 4);
    }
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError)
        return false;
    connect(m_input, &QIODevice::readyRead, this, &QtMicrophone::readAvailable, Qt::UniqueConnection);
    return true;
}

void QtMicrophone::stop()
{
    if (m_source)
        m_source->stop();
    m_input = nullptr;
    // What was captured after the last full buffer belongs to this talk only.
    m_converter.reset();
}

void QtMicrophone::readAvailable()
{
    if (!m_input)
        return;
    const QByteArray bytes = m_input->readAll();
    m_converter.consume(bytes.constData(), bytes.size());
}

} // namespace viewer::qt
