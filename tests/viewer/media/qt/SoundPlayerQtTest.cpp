/*
 * Tests for the Qt sound backend. LoopBuffer expands 8-bit segments into the device's format,
 * applies volume and reports each segment once playback passes a third of the way into it.
 * CaptureConverter reduces microphone input to 4000 Hz bytes in fixed buffers. The tests also
 * cover the per-format sample helpers and the real output and input devices. Tests that need
 * hardware either check that creation returns null when no device exists or skip.
 */
#include "viewer/media/SoundPlayer.h"
#include "viewer/media/qt/CaptureConverter.h"
#include "viewer/media/qt/LoopBuffer.h"
#include "viewer/media/qt/QtMicrophone.h"
#include "viewer/media/qt/QtSoundDevice.h"
#include "viewer/media/qt/SampleFormat.h"

#include <QMediaDevices>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <vector>

using viewer::SoundDevice;
using namespace viewer::qt;

namespace {

// Builds a format from sample type, rate and channel count only; the tests need nothing else set.
QAudioFormat format(QAudioFormat::SampleFormat sample, int rate, int channels)
{
    QAudioFormat f;
    f.setSampleFormat(sample);
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    return f;
}

std::vector<std::int16_t> readInt16(LoopBuffer& loop, int frames, int channels)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    // Asks for frames * channels samples of 2 bytes each, then trims the vector to the samples
    // actually returned.
    const qint64 bytes = loop.read(reinterpret_cast<char*>(samples.data()), static_cast<qint64>(samples.size() * 2));
    samples.resize(static_cast<std::size_t>(bytes / 2));
    return samples;
}

} // namespace

class SoundPlayerQtTest : public QObject {
    Q_OBJECT

private slots:
    // 8000 Hz stereo device: each buffer byte becomes two frames of two channels.
    void loopBufferConvertsAndNotifiesOneThirdIntoEverySegment()
    {
        std::vector<unsigned> notified;
        // Notifications are collected by segment index for the checks below.
        LoopBuffer loop(format(QAudioFormat::Int16, 8000, 2), [&](unsigned s) { notified.push_back(s); });
        QVERIFY(loop.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        std::vector<std::uint8_t> segment(SoundDevice::kSegmentBytes, 200);
        loop.writeSegment(0, segment.data());

        // Until setPlaying(true), reads return zeros and report no segment.
        QCOMPARE(readInt16(loop, 10, 2), std::vector<std::int16_t>(20, 0));  // stopped: silence
        QVERIFY(notified.empty());

        loop.setPlaying(true);
        // 132 frames use 66 source bytes, since each byte becomes 2 frames at 8000 Hz. Byte 200
        // becomes (200 - 128) * 256 = 18432, copied to both channels.
        const auto first = readInt16(loop, 2 * 66, 2);
        QCOMPARE(first.front(), std::int16_t((200 - 128) * 256));
        QCOMPARE(first[1], first[0]);
        QVERIFY(notified.empty());  // byte 66 not passed yet
        // One more byte passes byte 66, so segment 0 is reported.
        readInt16(loop, 2, 2);
        QCOMPARE(notified, std::vector<unsigned>{0});
        // 2000 more bytes go once round the loop. The expected list implies ten segments in those
        // bytes, each reported once, ending with segment 0 again.
        readInt16(loop, 2 * 2000, 2);  // once around the loop
        QCOMPARE(notified, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    }

    void loopBufferVolumeScalesAndMuteSilences()
    {
        LoopBuffer loop(format(QAudioFormat::UInt8, 4000, 1), {});
        QVERIFY(loop.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        std::vector<std::uint8_t> segment(SoundDevice::kSegmentBytes, 228);
        loop.writeSegment(0, segment.data());
        loop.setPlaying(true);
        // Trace: 228 is 100 above the 128 midpoint; at half amplitude that becomes 50, giving the
        // 178 checked below.
        loop.setVolume(-602);  // about half the amplitude
        char sample = 0;
        loop.read(&sample, 1);
        QCOMPARE(static_cast<int>(static_cast<std::uint8_t>(sample)), 178);
        loop.setVolume(SoundDevice::kVolumeMuted);
        loop.read(&sample, 1);
        // Muted output is the 8-bit midpoint 128, which is silence.
        QCOMPARE(static_cast<int>(static_cast<std::uint8_t>(sample)), 128);
        QCOMPARE(loop.volume(), SoundDevice::kVolumeMuted);
    }

    // A 16 kHz float microphone: every fourth frame is kept, in 800-byte buffers,
    // even when frames arrive split across reads.
    void captureIsConvertedTo4000HzBytesIn800ByteBuffers()
    {
        std::vector<std::vector<std::uint8_t>> buffers;
        CaptureConverter converter(format(QAudioFormat::Float, 16000, 1), 800,
                                   [&](std::span<const std::uint8_t> b) { buffers.emplace_back(b.begin(), b.end()); });
        std::vector<float> captured(16000);  // one second
        for (std::size_t i = 0; i < captured.size(); ++i)
            captured[i] = (i / 4) % 2 ? 0.5f : -0.5f;
        const char* bytes = reinterpret_cast<const char*>(captured.data());
        const qint64 total = static_cast<qint64>(captured.size() * sizeof(float));
        // 1001 bytes are 250 floats plus one byte, so the converter must carry the partial frame
        // into the next call.
        converter.consume(bytes, 1001);  // not a whole frame
        converter.consume(bytes + 1001, total - 1001);
        // 16000 frames / 4 = 4000 bytes, which makes five buffers of 800.
        QCOMPARE(buffers.size(), std::size_t{5});  // 4000 bytes
        QCOMPARE(buffers[0].size(), std::size_t{800});
        QCOMPARE(static_cast<int>(buffers[0][0]), 64);
        QCOMPARE(static_cast<int>(buffers[0][1]), 192);
    }

    // The bytes of a talk that did not fill a buffer are not sent with the next talk.
    void stoppedCaptureKeepsNothingForTheNextTalk()
    {
        std::vector<std::vector<std::uint8_t>> buffers;
        CaptureConverter converter(format(QAudioFormat::UInt8, 4000, 1), 800,
                                   [&](std::span<const std::uint8_t> b) { buffers.emplace_back(b.begin(), b.end()); });
        const std::vector<char> oldTalk(500, 10);
        const std::vector<char> newTalk(800, static_cast<char>(200));
        converter.consume(oldTalk.data(), static_cast<qint64>(oldTalk.size()));
        // Drops the 500 bytes held from the old talk. Without this, the next 300 bytes would
        // complete a buffer.
        converter.reset();
        converter.consume(newTalk.data(), 300);
        QVERIFY(buffers.empty());
        converter.consume(newTalk.data() + 300, 500);
        QCOMPARE(buffers.size(), std::size_t{1});
        // The only buffer is 800 bytes of the new talk, with no byte of value 10 from the old one.
        QCOMPARE(std::count(buffers[0].begin(), buffers[0].end(), std::uint8_t{10}), std::ptrdiff_t{0});
    }

    void sampleConversionRoundTrips()
    {
        for (const auto sample : {QAudioFormat::UInt8, QAudioFormat::Int16, QAudioFormat::Int32, QAudioFormat::Float}) {
            const QAudioFormat f = format(sample, 48000, 2);
            // Large enough for a stereo frame of the widest type here, 2 × 4 bytes.
            char frame[16] = {};
            for (const int value : {0, 1, 127, 128, 200, 255}) {
                // writeFrame returns the bytes it wrote, which must be one full frame. readFrame
                // must return the original 8-bit value, including 0 and 255.
                QCOMPARE(writeFrame(f, static_cast<std::uint8_t>(value), frame), f.bytesPerFrame());
                QCOMPARE(static_cast<int>(readFrame(f, frame)), value);
            }
        }
    }

    // Without an output device there is no sound device (and no crash); with
    // one, a player on it drains its queue through the device's notifications.
    void realDeviceOrCleanRefusal()
    {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            QVERIFY(QtSoundDevice::create() == nullptr);
        } else {
            auto device = QtSoundDevice::create();
            QVERIFY(device);
            viewer::SoundPlayer player(*device, viewer::SoundPlayer::Threading::OwnThread);
            QVERIFY(player.ready());
            player.allowStart();
            // Six segments of audio, which the player must play out through the device's
            // notifications until its queue is empty.
            player.audioIn(std::vector<std::uint8_t>(SoundDevice::kSegmentBytes * 6, 150), 0);
            QVERIFY(player.playing());
            QTRY_COMPARE_WITH_TIMEOUT(player.queuedSlots(), std::size_t{0}, 10000);
        }
        int buffers = 0;
        auto microphone = QtMicrophone::create([&](std::span<const std::uint8_t> bytes) {
            // Every captured buffer must be exactly 800 bytes.
            QCOMPARE(bytes.size(), std::size_t{800});
            ++buffers;
        });
        if (QMediaDevices::audioInputs().isEmpty()) {
            QVERIFY(microphone == nullptr);
        } else {
            QVERIFY(microphone);
            QVERIFY(microphone->start());
            QTRY_VERIFY_WITH_TIMEOUT(buffers >= 2, 10000);
            microphone->stop();
            // Starting again after stop must work on the same object.
            QVERIFY(microphone->start());  // restarted, not reopened
            microphone->stop();
        }
    }

    // Qt's sound streams run the event loop while they are destroyed. The
    // devices are released inside the view's destruction, when its window
    // goes: no event may run there, or it reaches half-destroyed widgets.
    void releasingTheDevicesRunsNoEvents()
    {
        if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::audioInputs().isEmpty())
            QSKIP("needs a sound output and input (scripts/sound-server.sh starts a server with both)");
        auto device = QtSoundDevice::create();
        QVERIFY(device && device->open([](unsigned) {}));
        device->play();
        auto microphone = QtMicrophone::create([](std::span<const std::uint8_t>) {});
        QVERIFY(microphone && microphone->start());
        QTest::qWait(100);

        int delivered = 0;
        QObject probe;
        // A zero-delay timer is only posted. If releasing the devices below ran the event loop, it
        // would fire before the first check.
        QTimer::singleShot(0, &probe, [&] { ++delivered; });
        device.reset();
        microphone.reset();
        QCOMPARE(delivered, 0);
        // The timer still fires once events run, so a count of 0 above means no events ran, not
        // that the timer was lost.
        QTRY_COMPARE(delivered, 1);
    }
};

QTEST_MAIN(SoundPlayerQtTest)
#include "SoundPlayerQtTest.moc"
