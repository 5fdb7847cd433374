// The media pipeline against FFmpeg alone, in one run:
//  - throughput of intake + decode + display copy (no pacing) against
//    libavcodec decode + swscale of the same stream (goal: ratio >= 0.85);
//  - deinterlacing one 640x480 picture against decoding one (goal: cheaper),
//    with the rule-by-rule reference version for scale;
//  - latency from a frame entering the intake to DPMGAPI_DisplayVideoData
//    with the workers running and pacing on at 30 frames per second.
#include "H264TestStream.h"

#include "viewer/media/CodecApiDecoder.h"
#include "viewer/media/Deinterlacer.h"
#include "viewer/media/MediaPipeline.h"
#include "viewer/media/SteadyMediaClock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#ifdef MEDIA_BENCH_WITH_SIMULATOR
#include "bench/support/RecorderLink.h"
#include "dvrsim/Simulator.h"
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Number of pictures in the shared test stream. The throughput and decode benchmarks cycle through
// all of them.
constexpr int kFrames = 60;

const std::vector<h264test::EncodedFrame>& stream()
{
    // Encoded once, on first use; main treats an empty result as libx264 being unavailable.
    static const auto units = h264test::encodeStream(640, 480, kFrames, 30);
    return units;
}

// Returns the status block, kSize zero-filled bytes with the recorder clock written at its start,
// followed by the encoded unit.
std::vector<std::uint8_t> withStatus(const std::vector<std::uint8_t>& unit, std::uint32_t index)
{
    std::vector<std::uint8_t> frame(viewer::FrameStatusBlock::kSize + unit.size(), 0);
    // The frame's index rides in the recorder clock so the display can tell frames apart.
    const vordel::DvrTime clock{1, 1, 2026, 0, static_cast<std::uint8_t>(index % 60),
                                static_cast<std::uint8_t>(index / 60 % 60), static_cast<std::uint8_t>(index / 3600)};
    // For example, index 3725 is stored as hour 1, minute 2, second 5, and TimingDisplay::setTime
    // turns it back into 3725.
    clock.encodeTo(frame.data());
    std::copy(unit.begin(), unit.end(), frame.begin() + viewer::FrameStatusBlock::kSize);
    return frame;
}

// The view: display enabled, no deinterlacing unless asked, clock as is.
class BenchHost final : public viewer::MediaHost {
public:
    void showStatusText(std::string_view, std::stop_token) override {}
    void addDiagnosticLine(std::string_view, std::stop_token) override {}
    void applyFrameStatus(const viewer::FrameStatusBlock&, std::stop_token) override {}
    bool displayEnabled() const override { return true; }
    std::uint8_t deinterlaceOff() const override { return 1; }
    // Fields are passed through unchanged, so the hour, minute and second written by withStatus
    // reach setTime intact.
    viewer::DisplayDateTime toDisplayTime(const vordel::DvrTime& t) const override
    {
        return {t.year, t.month, t.day, t.hour, t.minute, t.second};
    }
    // Talk audio is refused; none of these benchmarks sends any.
    bool sendTalkAudio(std::span<const std::uint8_t>) override { return false; }
};

// Counts pictures; remembers when each frame (by the index in its clock) reached it.
class TimingDisplay final : public viewer::VideoDisplay {
public:
    void setDivision(std::uint32_t, std::uint32_t) override {}
    void setDivisionPip(std::uint32_t, std::uint32_t) override {}
    void setMargin(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    // m_index tags the picture next passed to displayVideoData. This relies on the pipeline
    // setting the time before it draws the frame.
    void setTime(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t hour, std::uint32_t minute,
                 std::uint32_t second) override
    {
        m_index = hour * 3600 + minute * 60 + second;
    }
    // Records one picture: it reads the last byte, stamps the tagged index with the current time
    // and wakes waitFor.
    void displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) override
    {
        // Reads the last byte of a width × height × 3 picture so that the access cannot be
        // optimised away. For 640×480 that is byte 921,599.
        benchmark::DoNotOptimize(pixels[std::size_t{width} * height * 3 - 1]);
        std::lock_guard lock(m_mutex);
        // A repeated index overwrites the earlier time, while m_count still counts every picture.
        m_shown[m_index] = Clock::now();
        ++m_count;
        m_changed.notify_all();
    }
    void setCameraTitle(std::uint32_t, const std::array<std::uint8_t, kTitleBytes>&) override {}
    void clear() override {}

    std::size_t count()
    {
        std::lock_guard lock(m_mutex);
        return m_count;
    }
    // Returns false if that index has not been shown before the timeout.
    bool waitFor(std::uint32_t index, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_shown.count(index) != 0; });
    }
    // Returns a copy, so the caller iterates without holding the lock while the display worker
    // keeps writing.
    std::map<std::uint32_t, Clock::time_point> shown()
    {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }

private:
    std::uint32_t m_index = 0;  // display worker only
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::uint32_t, Clock::time_point> m_shown;  // guarded by m_mutex
    std::size_t m_count = 0;                            // guarded by m_mutex
};

// A clock whose sleeps return at once: pacing decides but never waits.
class NoWaitClock final : public viewer::MediaClock {
public:
    std::uint64_t nowMs() const override { return 0; }
    void sleepMs(std::uint32_t, std::stop_token) override {}
};

// display receives a pointer to the TimingDisplay that the pipeline takes over. It stays valid
// only while the returned pipeline exists.
std::unique_ptr<viewer::MediaPipeline> makePipeline(BenchHost& host, TimingDisplay*& display,
                                                    std::unique_ptr<viewer::MediaClock> clock)
{
    viewer::MediaPipelineParts parts;
    parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
    auto owned = std::make_unique<TimingDisplay>();
    display = owned.get();
    parts.display = std::move(owned);
    parts.clock = std::move(clock);
    return std::make_unique<viewer::MediaPipeline>(host, std::move(parts));
}

void BM_PipelineNoPacing(benchmark::State& state)
{
    BenchHost host;
    TimingDisplay* display = nullptr;
    auto pipeline = makePipeline(host, display, std::make_unique<NoWaitClock>());
    // The frames with their status blocks are built once, before timing.
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::size_t i = 0; i < stream().size(); ++i)
        frames.push_back(withStatus(stream()[i].data, static_cast<std::uint32_t>(i)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // No workers run, so each frame is pushed, decoded and displayed in turn on this
            // thread. The timestamps are i × 33 ms at 30 per second.
            pipeline->videoFrameIn(frames[i], viewer::StreamInfo{stream()[i].key, static_cast<std::uint32_t>(i * 33), 30});
            pipeline->decodeOnce();
            pipeline->displayOnce();
        }
    }
    // Every pushed frame must produce one picture; for example, 5 iterations of 60 frames must
    // show 300.
    if (display->count() != state.iterations() * frames.size())
        state.SkipWithError("frames were lost");
    // The item count matches BM_FfmpegDecodeConvert's, so both report the same items per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames.size()));
}

// libavcodec with its defaults and swscale to BGR24: the floor for the pipeline.
void BM_FfmpegDecodeConvert(benchmark::State& state)
{
    // The decoder is opened with its defaults (no options dictionary).
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // The output buffer is 720 × 600 × 3 bytes, which holds a 640×480 BGR picture;
    // BM_DecodeOnePicture640x480 uses the same size.
    std::vector<std::uint8_t> out(720 * 600 * 3);
    std::vector<std::vector<std::uint8_t>> padded;
    // libavcodec needs AV_INPUT_BUFFER_PADDING_SIZE readable bytes after packet data. The copies
    // are zero-padded, while packet->size below stays the unpadded length.
    for (const auto& unit : stream()) {
        padded.push_back(unit.data);
        padded.back().resize(unit.data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    }
    std::size_t pictures = 0;
    for (auto _ : state) {
        // Flushing restarts the decoder each pass, so every iteration decodes the same stream from
        // its beginning.
        avcodec_flush_buffers(context);
        for (std::size_t i = 0; i < padded.size(); ++i) {
            packet->data = padded[i].data();
            packet->size = static_cast<int>(stream()[i].data.size());
            avcodec_send_packet(context, packet);
            // Drains every picture this packet made ready; a decoder with delay returns none for
            // the early packets.
            while (avcodec_receive_frame(context, frame) == 0) {
                // The cached context is reused while size and format stay the same. Source and
                // destination sizes are equal, so only the pixel format changes.
                sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                           frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr,
                                           nullptr, nullptr);
                std::uint8_t* planes[4] = {out.data(), nullptr, nullptr, nullptr};
                // One packed BGR plane with 3 bytes per pixel, for example 1920 bytes per row at
                // width 640.
                const int strides[4] = {frame->width * 3, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                benchmark::DoNotOptimize(out.data());
                ++pictures;
                av_frame_unref(frame);
            }
        }
    }
    // The packet borrowed padded's memory and is detached from it before it is freed.
    packet->data = nullptr;
    packet->size = 0;
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    // Items count stream frames, as in BM_PipelineNoPacing, not the pictures actually received.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream().size()));
    benchmark::DoNotOptimize(pictures);
}

// One decoded 640x480 picture with its odd rows darkened: a combed picture.
std::vector<std::uint8_t> combedPicture()
{
    // The first unit is decoded by the reference decoder; at(0) throws if it yields no picture.
    const auto reference = h264test::referenceDecode({stream()[0]});
    std::vector<std::uint8_t> picture = reference.at(0).bgr;
    // Odd rows 1, 3, …, 479 have every byte quartered (200 becomes 50), giving alternating bright
    // and dark lines.
    for (std::size_t y = 1; y < 480; y += 2)
        for (std::size_t i = 0; i < 640 * 3; ++i)
            picture[y * 640 * 3 + i] = static_cast<std::uint8_t>(picture[y * 640 * 3 + i] / 4);
    return picture;
}

void BM_Deinterlace640x480(benchmark::State& state)
{
    const auto source = combedPicture();
    std::vector<std::uint8_t> picture(source.size());
    viewer::Deinterlacer deinterlacer(720);
    for (auto _ : state) {
        // Restoring the combed input is excluded from timing, so each pass deinterlaces the same
        // picture.
        state.PauseTiming();
        picture = source;
        state.ResumeTiming();
        deinterlacer.apply(picture.data(), 640, 480);
        benchmark::DoNotOptimize(picture.data());
    }
}

void BM_DeinterlaceReference640x480(benchmark::State& state)
{
    const auto source = combedPicture();
    std::vector<std::uint8_t> picture(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        picture = source;
        state.ResumeTiming();
        // The rule-by-rule version runs under the same conditions, for scale against
        // BM_Deinterlace640x480.
        viewer::deinterlaceReference(picture.data(), 640, 480);
        benchmark::DoNotOptimize(picture.data());
    }
}

// Decoding one 640x480 picture, averaged over the stream (key and other frames).
void BM_DecodeOnePicture640x480(benchmark::State& state)
{
    viewer::CodecApiDecoder decoder;
    std::vector<std::uint8_t> out(720 * 600 * 3);
    viewer::PictureSize size;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& unit = stream()[next];
        // A key frame resets decoder memory, so wrapping from the last unit to the first decodes
        // as at the start.
        if (unit.key)
            decoder.clearMemory();
        decoder.decode(unit.data, out, size);
        // Wraps around: after unit 59 comes unit 0 again.
        next = (next + 1) % stream().size();
    }
}

// Frames enter at 30 per second on the window thread's schedule; the workers
// decode and pace them; the time to DPMGAPI_DisplayVideoData is recorded.
void BM_LatencyIntakeToDisplay30fps(benchmark::State& state)
{
    BenchHost host;
    TimingDisplay* display = nullptr;
    // The real steady clock, so pacing actually sleeps, unlike with NoWaitClock.
    auto pipeline = makePipeline(host, display, std::make_unique<viewer::SteadyMediaClock>());
    // The workers decode and display on their own threads; this thread only feeds the intake.
    pipeline->startWorkers();
    constexpr std::uint32_t kLatencyFrames = 150;
    std::vector<double> latencies;
    // base keeps frame indices unique across iterations: the second uses 150 to 299, so latencies
    // from different passes never share a key.
    std::uint32_t base = 0;
    for (auto _ : state) {
        std::map<std::uint32_t, Clock::time_point> entered;
        auto due = Clock::now();
        for (std::uint32_t i = 0; i < kLatencyFrames; ++i) {
            // 150 frames go through the 60-unit stream 2.5 times.
            const std::size_t unit = i % stream().size();
            // Sleeping until a schedule advanced by 33,333 us keeps the rate at 30 per second even
            // when a push is slow, instead of letting it drift.
            std::this_thread::sleep_until(due);
            entered[base + i] = Clock::now();
            pipeline->videoFrameIn(withStatus(stream()[unit].data, base + i),
                                   viewer::StreamInfo{stream()[unit].key, (base + i) * 33, 30});
            due += std::chrono::microseconds(33333);
        }
        // Waits up to 5 s for the last frame; its result is not checked, and frames never shown
        // simply get no latency.
        display->waitFor(base + kLatencyFrames - 1, std::chrono::seconds(5));
        const auto shown = display->shown();
        // Pairs entry and display times by index; frames the display never received are left out.
        for (const auto& [index, when] : entered) {
            const auto found = shown.find(index);
            if (found != shown.end())
                latencies.push_back(std::chrono::duration<double, std::milli>(found->second - when).count());
        }
        base += kLatencyFrames;
    }
    pipeline->stopWorkers();
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        state.SkipWithError("no frame reached the display");
        return;
    }
    // The median is the element at size / 2; for 300 latencies that is index 150.
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    // For 300 values the p99 is index 297; min keeps small counts in range, so 50 values give
    // index 49.
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    // The share of fed frames that reached the display; for example, 285 of 300 give 95.
    state.counters["shown_pct"] = 100.0 * static_cast<double>(latencies.size()) / (state.iterations() * kLatencyFrames);
}

#ifdef MEDIA_BENCH_WITH_SIMULATOR
// A sound device that plays nothing: the sound player only carries the
// timestamp of the frame being drawn.
class SilentDevice final : public viewer::SoundDevice {
public:
    // Opening succeeds, so the pipeline gets a working sound player whose video timestamp
    // StampDisplay reads.
    bool open(Notify) override { return true; }
    void writeSegment(unsigned, std::span<const std::uint8_t>) override {}
    void rewind() override {}
    void play() override {}
    void stop() override {}
    int volume() const override { return 0; }
    void setVolume(int) override {}
};

// Remembers when each frame (by its stream timestamp) reached the display.
class StampDisplay final : public viewer::VideoDisplay {
public:
    // Set right after the pipeline is built and before its workers start; displayVideoData reads
    // its timestamp.
    viewer::SoundPlayer* player = nullptr;
    void setDivision(std::uint32_t, std::uint32_t) override {}
    void setDivisionPip(std::uint32_t, std::uint32_t) override {}
    void setMargin(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void setTime(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void displayVideoData(std::uint32_t, std::uint32_t, const std::uint8_t*) override
    {
        std::lock_guard lock(m_mutex);
        // Keyed by the player's video timestamp, which is later matched against the
        // info.timestampMs keys in arrived.
        m_shown[player->videoTimestamp()] = Clock::now();
    }
    void setCameraTitle(std::uint32_t, const std::array<std::uint8_t, kTitleBytes>&) override {}
    void clear() override {}
    std::map<std::uint32_t, Clock::time_point> shown()
    {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }

private:
    std::mutex m_mutex;
    std::map<std::uint32_t, Clock::time_point> m_shown;  // guarded by m_mutex
};

// The simulator's live video over the link library into the pipeline, pacing
// on at 30 frames per second: from the frame's bulk message reaching the
// window thread to DPMGAPI_DisplayVideoData.
void BM_LatencySimulatorToDisplay30fps(benchmark::State& state)
{
    dvrsim::SimulatorOptions options;
    options.port = 0;
    // Four channels of 640-wide video at 30 frames per second from the simulator.
    options.channels = 4;
    options.vga640 = true;
    options.frameRate = 30;
    dvrsim::Simulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    BenchHost host;
    viewer::MediaPipelineParts parts;
    parts.decoder = std::make_unique<viewer::CodecApiDecoder>();
    auto display = std::make_unique<StampDisplay>();
    StampDisplay* stamps = display.get();
    parts.display = std::move(display);
    parts.soundDevice = std::make_unique<SilentDevice>();
    viewer::MediaPipeline pipeline(host, std::move(parts));
    // The player only exists once the pipeline does, so the pointer is set here, before
    // startWorkers.
    stamps->player = pipeline.soundPlayer();
    pipeline.startWorkers();

    // Filled by the link's callback, then read only after the link is destroyed at the end of the
    // block below.
    std::map<std::uint32_t, Clock::time_point> arrived;
    bool ok = false;
    {
        // The callback notes when each frame arrives, keyed by its timestamp, and hands the frame
        // to the pipeline.
        vordel::bench::RecorderLink link(simulator.port(), [&](std::span<const std::uint8_t> frame,
                                                               const viewer::StreamInfo& info) {
            arrived[info.timestampMs] = Clock::now();
            pipeline.videoFrameIn(frame, info);
        });
        ok = link.loggedIn();
        // One iteration pumps the window for 5 s. Without a session the loop does nothing and the
        // run is skipped below.
        for (auto _ : state) {
            if (ok)
                link.window().pumpFor(std::chrono::seconds(5));
        }
    }
    // The link is already gone, so no more frames enter; the workers stop before the stamps are
    // read.
    pipeline.stopWorkers();
    simulator.stop();
    if (!ok) {
        state.SkipWithError("no session with the simulator");
        return;
    }
    std::vector<double> latencies;
    for (const auto& [timestamp, when] : stamps->shown()) {
        const auto found = arrived.find(timestamp);
        if (found != arrived.end())
            latencies.push_back(std::chrono::duration<double, std::milli>(when - found->second).count());
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        state.SkipWithError("no frame reached the display");
        return;
    }
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    // The share of arrived frames that were shown, out of all frames that came over the link.
    state.counters["shown_pct"] = 100.0 * static_cast<double>(latencies.size()) / static_cast<double>(arrived.size());
}
// A single 5-second pumping pass, measured in real time.
BENCHMARK(BM_LatencySimulatorToDisplay30fps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#endif

// Five repetitions give the median that main's ratio reads; real time, because the decoding work
// is on libavcodec's side.
BENCHMARK(BM_FfmpegDecodeConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
// Real time, to compare on the same footing as BM_FfmpegDecodeConvert.
BENCHMARK(BM_PipelineNoPacing)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
// Three repetitions of each per-picture benchmark produce medians for the deinterlace ratios.
BENCHMARK(BM_DecodeOnePicture640x480)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_Deinterlace640x480)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_DeinterlaceReference640x480)->Unit(benchmark::kMicrosecond)->Repetitions(3);
// Two passes of 150 frames each, in real time; there are no repetitions, so no median for the
// ratios.
BENCHMARK(BM_LatencyIntakeToDisplay30fps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Keeps the median real time of every benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only median aggregates are kept, keyed by function name alone, so benchmarks without
    // repetitions never appear here.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.aggregate_name == "median")
                m_median[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_median;
};

} // namespace

int main(int argc, char** argv)
{
    // Every benchmark relies on the encoded stream; an empty one ends the run before any benchmark
    // is registered to run.
    if (stream().empty()) {
        std::fprintf(stderr, "libx264 is not available\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Base median time over measured median time, so a faster measured run gives a larger ratio.
    // For example, ffmpeg 100 ms and pipeline 110 ms give 0.91. The result is 0 when either is
    // missing or the measured time is not positive.
    auto ratio = [&](const char* base, const char* measured) {
        const auto b = reporter.m_median.find(base);
        const auto m = reporter.m_median.find(measured);
        return (b == reporter.m_median.end() || m == reporter.m_median.end() || m->second <= 0) ? 0.0
                                                                                                   : b->second / m->second;
    };
    std::printf("pipeline throughput / ffmpeg decode+convert = %.2f (goal >= 0.85)\n",
                ratio("BM_FfmpegDecodeConvert", "BM_PipelineNoPacing"));
    // ratio gives deinterlace time over decode time, which is then inverted. For example, 500 us
    // against 2000 us gives 0.25, printed as 4.00.
    std::printf("decode one picture / deinterlace one picture = %.2f (goal > 1: deinterlace cheaper)\n",
                ratio("BM_Deinterlace640x480", "BM_DecodeOnePicture640x480") > 0
                    ? 1.0 / ratio("BM_Deinterlace640x480", "BM_DecodeOnePicture640x480")
                    : 0.0);
    // Reference time over fast time; for example, 3000 us against 500 us prints 6.00.
    std::printf("reference deinterlace / fast deinterlace = %.2f\n",
                ratio("BM_DeinterlaceReference640x480", "BM_Deinterlace640x480"));
    return 0;
}
