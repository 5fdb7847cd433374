// Per-frame cost of the recorder simulator's video (compose the 16-camera
// screen, encode it with libx264) against the 33.3 ms a frame may take at
// 30 frames per second on one core, and the bytes per second the stream
// carries at the default settings.
//
//   build-h4rel/bin/dvrsim_video_bench
//
// Counters: budget_share = CPU time per frame / 33.3 ms (must stay well below 1);
// stream_kBps = encoded bytes per second of video at the frame rate;
// compose_share = the drawing part alone against the same budget.

#include <benchmark/benchmark.h>

#include <ctime>

#include "dvrsim/video/MediaEngine.h"
#include "dvrsim/video/ScreenComposer.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30.0;

// CPU time of this thread: the "one core" the simulator's media thread gets.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void setShare(benchmark::State& state, const char* name, double cpuMs)
{
    const double perFrame = state.iterations() == 0 ? 0.0 : cpuMs / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters[name] = perFrame / kBudgetMs;
}

vordel::DvrTime fixedClock()
{
    vordel::DvrTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 12;
    t.hour = 13;
    return t;
}

dvrsim::VideoOptions optionsFor(bool pal, const char* preset)
{
    dvrsim::VideoOptions o;
    o.channels = 16;
    o.pal = pal;
    o.x264Preset = preset;
    return o;
}

// The baseline: drawing the screen alone, no encoder.
void BM_Compose16(benchmark::State& state)
{
    const dvrsim::VideoOptions options = optionsFor(false, "veryfast");
    dvrsim::ScreenComposer composer(options);
    dvrsim::YuvImage image(static_cast<int>(options.width()), static_cast<int>(options.height()));
    dvrsim::StatusSnapshot s;
    const double start = threadCpuMs();
    for (auto _ : state) {
        s.sceneMs += 33;
        composer.compose(s, fixedClock(), image);
        benchmark::DoNotOptimize(image.luma().data());
    }
    setShare(state, "compose_share", threadCpuMs() - start);
}
BENCHMARK(BM_Compose16)->Unit(benchmark::kMillisecond);

// Compose + encode, as the simulator's media thread does for every frame.
void runEngine(benchmark::State& state, bool pal, const char* preset)
{
    const dvrsim::VideoOptions options = optionsFor(pal, preset);
    dvrsim::RecorderScreen screen(options);
    dvrsim::MediaEngine engine(options, screen, fixedClock);
    if (!engine.valid()) {
        state.SkipWithError(engine.lastError().c_str());
        return;
    }
    std::uint64_t bytes = 0;
    std::uint64_t frames = 0;
    const double start = threadCpuMs();
    for (auto _ : state) {
        const dvrsim::VideoFrame frame = engine.produceFrame();
        bytes += frame.data.size();
        ++frames;
    }
    setShare(state, "budget_share", threadCpuMs() - start);
    state.counters["stream_kBps"] =
        frames == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(frames) * engine.frameRate() / 1000.0;
}

void BM_ComposeEncode16Ntsc(benchmark::State& state)
{
    runEngine(state, false, "veryfast");
}
BENCHMARK(BM_ComposeEncode16Ntsc)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ComposeEncode16Pal(benchmark::State& state)
{
    runEngine(state, true, "veryfast");
}
BENCHMARK(BM_ComposeEncode16Pal)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ComposeEncode16NtscUltrafast(benchmark::State& state)
{
    runEngine(state, false, "ultrafast");
}
BENCHMARK(BM_ComposeEncode16NtscUltrafast)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
