// The whole viewer's CPU cost against baselines measured in the same run:
//  - per displayed frame: the viewer control, hosted as zazviewer hosts it on
//    the offscreen platform, showing a recorder's live 16-camera stream at 30
//    frames per second (link, decode, display, paint, watchdog: the whole
//    process), against decoding the same frames alone (H.264 decode and
//    colour conversion, as the decode worker does) (goal: at most 2.5);
//  - clip export: the same live viewer recording the stream into an MP4 clip
//    (R on the video) against the same viewer not recording, per displayed
//    frame (goal: at most 1.15);
//  - idle: the viewer logged in to a recorder that sends no video, against the
//    same window with the viewer not connected, which only runs its event loop
//    (the focused address field's cursor blinks in both) (goal: at most 1.5).
// The recorders are dvrsim child processes, so their work is not counted. All
// figures are CPU time; the phases are repeated and interleaved so that load
// elsewhere on the machine hits them alike, and the ratios use the medians.
// The viewer control and dvrsim are the ones beside the program, so a copy of
// the program in another build's folder measures that build.
//
//   build/bin/viewer_bench [--benchmark_repetitions=N]
#include "bench/support/MedianReporter.h"
#include "bench/support/RecorderLink.h"
#include "platform/Paths.h"
#include "viewer/host/HostWindow.h"
#include "viewer/media/CodecApiDecoder.h"
#include "viewer/session/FrameStatusBlock.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace embedding = platform::embedding;

constexpr const char* kViewerClassId = "{5D3C2B1A-7E4F-4A8B-9C6D-0F1E2D3C4B5A}";
constexpr auto kWindow = 6s;          // measured part of each phase
constexpr auto kLoginTimeout = 20s;
constexpr std::uint64_t kWarmFrames = 45;
constexpr std::size_t kCapturedFrames = 90;

double processCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A dvrsim child process on a port the system picks; stopped and reaped at
// the end, and ended by the system if this process dies first. Start it
// before any other thread.
class RecorderProcess {
public:
    explicit RecorderProcess(const std::vector<std::string>& options)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        const std::string program = (platform::programDirectory() / "dvrsim").string();
        std::vector<std::string> args{program, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        if (m_pid < 0) {
            ::close(out[0]);
            return;
        }
        // The program prints "port N" once it listens.
        FILE* stream = ::fdopen(out[0], "r");
        char line[256];
        while (stream && std::fgets(line, sizeof line, stream)) {
            unsigned port = 0;
            if (std::sscanf(line, "port %u", &port) == 1) {
                m_port = static_cast<std::uint16_t>(port);
                break;
            }
        }
        m_output = stream;
    }
    ~RecorderProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output)
            std::fclose(m_output);
    }
    RecorderProcess(const RecorderProcess&) = delete;
    RecorderProcess& operator=(const RecorderProcess&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
    FILE* m_output = nullptr;
};

// Runs the Qt event loop for `duration`.
void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        runEventLoop(20ms);
    }
    return true;
}

// One H.264 access unit of the recorder's stream, without its status block.
struct CapturedFrame {
    std::vector<std::uint8_t> h264;
    bool key = false;
};

// Frames of the live recorder's stream from the first key frame on, received
// over the link library as the viewer receives them.
std::vector<CapturedFrame> captureFrames(std::uint16_t port, std::size_t count)
{
    std::vector<CapturedFrame> frames;
    vordel::bench::RecorderLink link(port, [&](std::span<const std::uint8_t> frame, const viewer::StreamInfo& info) {
        if ((frames.empty() && !info.keyFrame) || frames.size() >= count
            || frame.size() <= viewer::FrameStatusBlock::kSize)
            return;
        frames.push_back({{frame.begin() + viewer::FrameStatusBlock::kSize, frame.end()}, info.keyFrame});
    });
    if (link.loggedIn())
        link.window().pumpUntil([&] { return frames.size() >= count; }, 30s);
    return frames;
}

// Everything the phases share: the two recorders, the captured stream and the host window.
struct Setting {
    RecorderProcess& liveRecorder;
    RecorderProcess& quietRecorder;
    std::vector<CapturedFrame> frames;
    embedding::ControlRegistry registry;
    zazviewer::HostWindow host;
};
Setting* g_setting = nullptr;

// The viewer control in the host window, with the fields set for `port`,
// shown as zazviewer shows it: the control first, then the window, which
// gives the first field the focus.
class HostedViewer {
public:
    explicit HostedViewer(std::uint16_t port)
    {
        Setting& s = *g_setting;
        std::string error;
        s.host.hide();
        if (!s.host.open(s.registry, kViewerClassId, &error)) {
            m_error = "the viewer control did not open: " + error;
            return;
        }
        embedding::EmbeddedControl& control = *s.host.control();
        control.setProperty(embedding::kDispUrlOrIp, std::u16string(u"127.0.0.1"));
        control.setProperty(embedding::kDispPortNumber, QString::number(port).toStdU16String());
        control.setProperty(embedding::kDispUserId, std::u16string(u"admin"));
        control.setProperty(embedding::kDispUserPwd, std::u16string(u"1234"));
        control.invoke(embedding::kDispSetAddr);
        s.host.show();
        m_view = s.host.findChild<QWidget*>(QStringLiteral("ZAZClientView"));
        if (!m_view)
            m_error = "the control has no viewer";
    }
    ~HostedViewer() { g_setting->host.closeControl(); }

    const std::string& error() const { return m_error; }
    bool logIn()
    {
        if (!g_setting->host.postConnect()) {
            m_error = "the connect command was not accepted";
            return false;
        }
        if (!runUntil([&] { return hasStatus(QStringLiteral("LOGIN SUCCESS")); }, kLoginTimeout))
            m_error = "no login";
        return m_error.empty();
    }
    std::uint64_t framesShown() const { return m_view->property("framesShown").toULongLong(); }
    // Presses `key` on the video, as the operator does.
    void pressKey(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_view, &press);
        QApplication::sendEvent(m_view, &release);
    }
    bool hasStatusStarting(const QString& start) const
    {
        const auto* list = g_setting->host.findChild<QListWidget*>(QStringLiteral("StatusList205"));
        return list && !list->findItems(start, Qt::MatchStartsWith).isEmpty();
    }

private:
    bool hasStatus(const QString& text) const
    {
        const auto* list = g_setting->host.findChild<QListWidget*>(QStringLiteral("StatusList205"));
        return list && !list->findItems(text, Qt::MatchExactly).isEmpty();
    }

    QWidget* m_view = nullptr;
    std::string m_error;
};

// CPU milliseconds of the whole process while its event loop runs for the measured window.
double measuredWindowCpuMs()
{
    const double start = processCpuMs();
    runEventLoop(std::chrono::duration_cast<std::chrono::milliseconds>(kWindow));
    return processCpuMs() - start;
}

enum class Clip { Off, Recording };

void measureLive(benchmark::State& state, Clip clip)
{
    double cpuMs = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        HostedViewer viewer(g_setting->liveRecorder.port());
        if (!viewer.error().empty() || !viewer.logIn()) {
            state.SkipWithError(viewer.error().c_str());
            return;
        }
        if (clip == Clip::Recording) {
            viewer.pressKey(Qt::Key_R);
            if (!runUntil([&] { return viewer.hasStatusStarting(QStringLiteral("CLIP RECORDING ")); }, kLoginTimeout)) {
                state.SkipWithError("the clip did not start");
                return;
            }
        }
        if (!runUntil([&] { return viewer.framesShown() >= kWarmFrames; }, kLoginTimeout)) {
            state.SkipWithError("no video reached the display");
            return;
        }
        const std::uint64_t before = viewer.framesShown();
        cpuMs += measuredWindowCpuMs();
        frames += viewer.framesShown() - before;
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
        if (clip == Clip::Recording) {
            viewer.pressKey(Qt::Key_R);
            if (!runUntil([&] { return viewer.hasStatusStarting(QStringLiteral("CLIP SAVED ")); }, kLoginTimeout)) {
                state.SkipWithError("the clip was not saved");
                return;
            }
        }
    }
    state.counters["cpu_ms_per_frame"] = frames == 0 ? 0.0 : cpuMs / static_cast<double>(frames);
    state.counters["frames_per_s"] = static_cast<double>(frames) / std::chrono::duration<double>(kWindow).count();
    state.counters["core_share"] = cpuMs / std::chrono::duration<double, std::milli>(kWindow).count();
}

void BM_ViewerLive16Cameras30fps(benchmark::State& state)
{
    measureLive(state, Clip::Off);
}

void BM_ViewerLiveRecordingClip(benchmark::State& state)
{
    measureLive(state, Clip::Recording);
}

void BM_DecodeAlone(benchmark::State& state)
{
    const auto& frames = g_setting->frames;
    viewer::CodecApiDecoder decoder;
    std::vector<std::uint8_t> picture(720 * 600 * 3);
    viewer::PictureSize size;
    double cpuMs = 0;
    std::uint64_t decoded = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        // Whole passes over the captured stream, about two seconds of CPU.
        do {
            for (const CapturedFrame& frame : frames) {
                if (frame.key)
                    decoder.clearMemory();
                decoded += decoder.decode(frame.h264, picture, size) ? 1 : 0;
            }
        } while (threadCpuMs() - start < 2000.0);
        const double spent = threadCpuMs() - start;
        cpuMs += spent;
        state.SetIterationTime(spent / 1000.0);
    }
    if (decoded == 0) {
        state.SkipWithError("nothing decoded");
        return;
    }
    state.counters["cpu_ms_per_frame"] = cpuMs / static_cast<double>(decoded);
}

enum class Session { LoggedIn, NotConnected };

// The viewer showing no video: logged in to the quiet recorder, or not connected at all.
void measureIdle(benchmark::State& state, Session session)
{
    double cpuMs = 0;
    for (auto _ : state) {
        HostedViewer viewer(g_setting->quietRecorder.port());
        if (!viewer.error().empty() || (session == Session::LoggedIn && !viewer.logIn())) {
            state.SkipWithError(viewer.error().c_str());
            return;
        }
        runEventLoop(1s);
        cpuMs += measuredWindowCpuMs();
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
    }
    state.counters["cpu_ms_per_s"] = cpuMs / std::chrono::duration<double>(kWindow).count()
                                   / static_cast<double>(state.iterations());
}

void BM_ViewerIdleLoggedIn(benchmark::State& state)
{
    measureIdle(state, Session::LoggedIn);
}

void BM_EventLoopOnly(benchmark::State& state)
{
    measureIdle(state, Session::NotConnected);
}

BENCHMARK(BM_ViewerLive16Cameras30fps)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ViewerLiveRecordingClip)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DecodeAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ViewerIdleLoggedIn)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EventLoopOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void printRatio(const vordel::bench::MedianReporter& reporter, const char* what, const char* measured,
                const char* baseline, const char* counter, const char* goal)
{
    const auto m = reporter.median(measured, "", counter);
    const auto b = reporter.median(baseline, "", counter);
    if (!m || !b || *b <= 0) {
        std::printf("%s: not measured\n", what);
        return;
    }
    std::printf("%s = %.2f (%s %.3f / %s %.3f %s; goal %s)\n", what, *m / *b, measured, *m, baseline, *b, counter,
                goal);
}

} // namespace

int main(int argc, char** argv)
{
    // The viewer keeps its settings file in a folder of its own for the run.
    char folder[] = "/tmp/vordel-viewer-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("VORDEL_WINDOWS_DIR", folder, 1);
    // Clips go to the run's folder, not the user's videos.
    {
        std::ofstream capture(std::filesystem::path(folder) / "VordelZAZCapture.INF");
        capture << "[Capture]\nCLIP FOLDER=" << folder << "/clips\nSNAPSHOT FOLDER=" << folder << "/shots\n";
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int status = 0;
    {
        RecorderProcess liveRecorder({"--channels", "16", "--fps", "30"});
        RecorderProcess quietRecorder({"--channels", "16", "--no-video"});
        if (liveRecorder.port() == 0 || quietRecorder.port() == 0) {
            std::fprintf(stderr, "viewer_bench: the recorder simulator beside the program did not start\n");
            status = 1;
        }
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        Setting setting{liveRecorder, quietRecorder, {}, {}, {}};
        std::string error;
        const auto control = platform::programDirectory() / "libVordelZAZClient.so";
        if (status == 0 && !setting.registry.registerLibrary(control, &error)) {
            std::fprintf(stderr, "viewer_bench: %s\n", error.c_str());
            status = 1;
        }
        if (status == 0) {
            setting.frames = captureFrames(setting.liveRecorder.port(), kCapturedFrames);
            if (setting.frames.size() < kCapturedFrames) {
                std::fprintf(stderr, "viewer_bench: only %zu frames of the live stream arrived\n", setting.frames.size());
                status = 1;
            }
        }
        if (status == 0) {
            g_setting = &setting;
            vordel::bench::initializeInterleaved(argc, argv, {"--benchmark_repetitions=5"});
            vordel::bench::MedianReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            benchmark::Shutdown();
            g_setting = nullptr;
            printRatio(reporter, "viewer CPU per displayed frame / decoding it alone", "BM_ViewerLive16Cameras30fps",
                       "BM_DecodeAlone", "cpu_ms_per_frame", "<= 2.5");
            printRatio(reporter, "viewer CPU per displayed frame recording a clip / not recording",
                       "BM_ViewerLiveRecordingClip", "BM_ViewerLive16Cameras30fps", "cpu_ms_per_frame", "<= 1.15");
            printRatio(reporter, "idle logged-in viewer / event loop only", "BM_ViewerIdleLoggedIn",
                       "BM_EventLoopOnly", "cpu_ms_per_s", "<= 1.5");
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
