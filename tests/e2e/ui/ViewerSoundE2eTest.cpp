// The viewer's two sound paths on a real sound server. The recorder's talk
// tone, played by the viewer, is recorded from the default output's monitor:
// it must arrive at the tone's frequency and level and keep sounding (the
// player mutes or drops audio that leaves the one-second sync window with the
// video), and stop with the talk. A WAV played into the sink
// whose monitor is the default input is captured by the viewer's microphone
// and must reach the recorder at its frequency and level. The tests need a
// PulseAudio server (scripts/sound-server.sh, which ./test.sh starts; it
// names that sink in VORDEL_TEST_MIC_SINK) and skip, saying why, without one.
#include "HostedViewer.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <memory>
#include <optional>
#include <span>
#include <vector>

using namespace viewer::e2e;

namespace {

constexpr int kMonitorRate = 16000;        // the rate the monitor is recorded at
constexpr double kToneHz = 500.0;          // the simulator's talk tone
constexpr double kToneRms = 100.0 / 128.0 / std::sqrt(2.0);  // amplitude 100 of 128
constexpr double kMicToneHz = 300.0;       // the WAV played into the input
constexpr double kMicAmplitude = 0.4;
// The player starts with the first 50 ms slot and no reserve: until arrivals
// have built one up it mutes whenever a chunk is late, so the tone is
// measured from 1.2 s after it began.
constexpr std::size_t kSettleSamples = kMonitorRate * 6 / 5;
constexpr std::uint32_t kTalkButton = 20076;

// A PulseAudio tool's standard output; nothing when it cannot run or fails.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed();
}

// Why the sound tests cannot run here; empty when they can.
QString soundServerMissing()
{
    for (const char* tool : {"pactl", "parec", "paplay"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("no %1 here (package pulseaudio-utils)").arg(QString::fromLatin1(tool));
    }
    if (!runTool(QStringLiteral("pactl"), {QStringLiteral("info")}))
        return QStringLiteral("no PulseAudio server answers (scripts/sound-server.sh starts one)");
    if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::audioInputs().isEmpty())
        return QStringLiteral("the sound server offers no output or no input");
    return {};
}

double rms(std::span<const double> samples)
{
    double sum = 0;
    for (double s : samples)
        sum += s * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The strongest frequency between `low` and `high` Hz (half-hertz steps):
// a spectral peak, which a brief mute or a phase jump does not move.
double peakFrequency(std::span<const double> samples, int rate, double low, double high)
{
    double best = 0;
    double bestPower = -1;
    for (double hz = low; hz <= high; hz += 0.5) {
        // Goertzel's recurrence for one frequency.
        const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
        double previous = 0;
        double earlier = 0;
        for (double sample : samples) {
            const double next = sample + coefficient * previous - earlier;
            earlier = previous;
            previous = next;
        }
        const double power = previous * previous + earlier * earlier - coefficient * previous * earlier;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

// The loudness of the tone while it sounds (20 ms blocks above `floor`), and
// the share of blocks in which it sounds.
struct Presence {
    double level = 0;
    double share = 0;
};

Presence presence(std::span<const double> samples, std::size_t block, double floor)
{
    double sum = 0;
    std::size_t sounding = 0;
    std::size_t blocks = 0;
    for (std::size_t at = 0; at + block <= samples.size(); at += block, ++blocks) {
        const double level = rms(samples.subspan(at, block));
        if (level > floor) {
            sum += level;
            ++sounding;
        }
    }
    return {sounding == 0 ? 0.0 : sum / static_cast<double>(sounding),
            blocks == 0 ? 0.0 : static_cast<double>(sounding) / static_cast<double>(blocks)};
}

// The first sample from which `window` samples are louder than `level`.
std::optional<std::size_t> onset(std::span<const double> samples, std::size_t from, std::size_t window, double level)
{
    for (std::size_t at = from; at + window <= samples.size(); at += window / 4) {
        if (rms(samples.subspan(at, window)) > level)
            return at;
    }
    return std::nullopt;
}

// Records the default output's monitor while it lives.
class MonitorRecorder : public QObject {
public:
    MonitorRecorder()
    {
        connect(&m_parec, &QProcess::readyReadStandardOutput, this, [this] { take(); });
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--latency-msec=20"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kMonitorRate),
                       QStringLiteral("--channels=1"), QStringLiteral("--raw")});
    }
    ~MonitorRecorder() override
    {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }

    bool running() { return m_parec.waitForStarted(5000); }
    const std::vector<double>& samples() const { return m_samples; }

private:
    void take()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(m_pending[i])
                                                          | (static_cast<std::uint8_t>(m_pending[i + 1]) << 8));
            m_samples.push_back(sample / 32768.0);
        }
        m_pending.remove(0, whole);
    }

    QProcess m_parec;
    QByteArray m_pending;
    std::vector<double> m_samples;
};

// A 16-bit mono WAV of a sine tone.
bool writeToneWav(const QString& path, double hz, double amplitude, int rate, double seconds)
{
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    QByteArray data;
    const auto u32 = [&data](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&data](std::uint32_t v) {
        data.append(static_cast<char>(v & 0xFF));
        data.append(static_cast<char>((v >> 8) & 0xFF));
    };
    data.append("RIFF");
    u32(36 + frames * 2);
    data.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    data.append("data");
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)))));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The samples of the 8-bit 4000 Hz WAV the simulator writes (after its 44-byte header).
std::vector<double> readReceivedWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<double> samples;
    for (qsizetype i = 44; i < bytes.size(); ++i)
        samples.push_back((static_cast<std::uint8_t>(bytes[i]) - 128) / 128.0);
    return samples;
}

} // namespace

class ViewerSoundE2eTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<PrivateFolders>();
        const QString missing = soundServerMissing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no real sound: ") + missing));
        if (!dvrsim::Simulator::videoAvailable())
            QSKIP("this simulator build produces no video, and so no stream clock for the sound");
    }
    void cleanup() { m_folders.reset(); }

    void talkToneKeepsSoundingWithinTheSyncWindowAndStopsWithTheTalk()
    {
        dvrsim::Simulator simulator(fourCameraRecorder());
        QVERIFY2(simulator.start(), simulator.lastError().c_str());
        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(viewer.view->property("framesShown").toULongLong() >= 5, kLoginTimeoutMs);

        MonitorRecorder monitor;
        QVERIFY(monitor.running());
        QTRY_VERIFY_WITH_TIMEOUT(monitor.samples().size() >= kMonitorRate / 5, 5000);
        const std::size_t beforeTalk = monitor.samples().size();
        QVERIFY2(rms(monitor.samples()) < 0.01, "nothing is heard before the talk");

        QTest::mouseClick(viewer.view, Qt::LeftButton, {}, centreOf(kTalkButton));
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(viewer.host).contains(QStringLiteral("TWOWAY AUDIO CONNECTION SUCCESS")),
                                 kLoginTimeoutMs);

        const std::size_t block = kMonitorRate / 50;  // 20 ms
        std::optional<std::size_t> start;
        QTRY_VERIFY_WITH_TIMEOUT((start = onset(monitor.samples(), beforeTalk, block, kToneRms / 4))
                                     && monitor.samples().size() >= *start + kSettleSamples + 2 * kMonitorRate,
                                 15000);

        // Two seconds once the player has its reserve. A chunk that comes late
        // (a loaded machine) or audio too far ahead of the video mutes a slot:
        // the tone must still sound nearly all the time.
        const std::span<const double> tone(monitor.samples().data() + *start + kSettleSamples, 2 * kMonitorRate);
        const double hz = peakFrequency(tone, kMonitorRate, kToneHz - 100, kToneHz + 100);
        QVERIFY2(std::abs(hz - kToneHz) <= 2.0, qPrintable(QStringLiteral("tone at %1 Hz").arg(hz)));
        const Presence heard = presence(tone, block, kToneRms / 2);
        QVERIFY2(std::abs(heard.level - kToneRms) < 0.1 * kToneRms,
                 qPrintable(QStringLiteral("tone level %1").arg(heard.level)));
        QVERIFY2(heard.share > 0.9, qPrintable(QStringLiteral("tone sounds in %1 of the time").arg(heard.share)));

        // Talk off: the player stops and empties its queue.
        QTest::mouseClick(viewer.view, Qt::LeftButton, {}, centreOf(kTalkButton));
        const std::size_t offAt = monitor.samples().size();
        QTRY_VERIFY_WITH_TIMEOUT(monitor.samples().size() >= offAt + kMonitorRate, 5000);
        const std::span<const double> after(monitor.samples().data() + offAt + kMonitorRate / 2, kMonitorRate / 2);
        QVERIFY2(rms(after) < 0.01, "the tone stops with the talk");
        viewer.control.reset();
        simulator.stop();
    }

    void wavPlayedIntoTheInputReachesTheRecorder()
    {
        // The sink whose sound the default input hears (scripts/sound-server.sh names it).
        const QString sink = qEnvironmentVariable("VORDEL_TEST_MIC_SINK");
        if (sink.isEmpty())
            QSKIP("VORDEL_TEST_MIC_SINK does not name the sink that feeds the default input");

        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(writeToneWav(wav, kMicToneHz, kMicAmplitude, 8000, 20.0));
        dvrsim::SimulatorOptions options = fourCameraRecorder();
        options.micWav = dir.filePath(QStringLiteral("received.wav")).toStdString();
        dvrsim::Simulator simulator(options);
        QVERIFY2(simulator.start(), simulator.lastError().c_str());
        HostedViewer viewer;
        viewer.openAndLogIn(simulator);
        if (QTest::currentTestFailed())
            return;

        QProcess player;
        player.start(QStringLiteral("paplay"), {QStringLiteral("--device=") + sink, wav});
        QVERIFY(player.waitForStarted(5000));
        QTest::mouseClick(viewer.view, Qt::LeftButton, {}, centreOf(kTalkButton));
        QTRY_VERIFY_WITH_TIMEOUT(statusItems(viewer.host).contains(QStringLiteral("TWOWAY AUDIO CONNECTION SUCCESS")),
                                 kLoginTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(simulator.stats().microphoneBytes >= 3 * 4000, 15000);
        QTest::mouseClick(viewer.view, Qt::LeftButton, {}, centreOf(kTalkButton));
        player.kill();
        player.waitForFinished(5000);
        viewer.control.reset();
        simulator.stop();

        const std::vector<double> received = readReceivedWav(dir.filePath(QStringLiteral("received.wav")));
        const auto start = onset(received, 0, 80, kMicAmplitude / 4);
        QVERIFY2(start.has_value(), "the recorder received no tone");
        // A second and a half from 100 ms after the onset.
        QVERIFY(received.size() >= *start + 400 + 6000);
        const std::span<const double> tone(received.data() + *start + 400, 6000);
        const double hz = peakFrequency(tone, 4000, kMicToneHz - 100, kMicToneHz + 100);
        QVERIFY2(std::abs(hz - kMicToneHz) <= 2.0, qPrintable(QStringLiteral("received tone at %1 Hz").arg(hz)));
        const double expected = kMicAmplitude / std::sqrt(2.0);
        const Presence heard = presence(tone, 80, expected / 2);
        QVERIFY2(std::abs(heard.level - expected) < 0.15 * expected,
                 qPrintable(QStringLiteral("received tone level %1").arg(heard.level)));
        QVERIFY2(heard.share > 0.9, qPrintable(QStringLiteral("tone received in %1 of the time").arg(heard.share)));
    }

private:
    std::unique_ptr<PrivateFolders> m_folders;
};

QTEST_MAIN(ViewerSoundE2eTest)
#include "ViewerSoundE2eTest.moc"
