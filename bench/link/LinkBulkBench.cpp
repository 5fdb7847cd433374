// Bulk data from a recorder to the window through libVordelRemoteSocket, against
// a plain TCP socket copy of the same bytes on the same loopback in the same
// run. Prints link/raw throughput ratios per chunk size (goal: at least 0.70).

#include "common/Messages.h"
#include "linkapi/NSMGAPI.h"
#include "bench/support/MedianReporter.h"
#include "platform/TestWindow.h"
#include "wire/FrameHeader.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// 64 MiB is 67,108,864 bytes. Every registered chunk size is a power of two that divides it, so
// the sender loops send exactly this many payload bytes. For example, a 16 KiB chunk takes 4096
// sends.
constexpr std::size_t kBytesPerIteration = 64u * 1024u * 1024u;

// A connected loopback pair: `server` is the recorder's end.
struct LoopbackPair {
    // listener is bound to loopback in the constructor. The server end is filled by acceptServer,
    // and the client end by the caller.
    int listener = -1;
    int server = -1;
    int client = -1;
    std::uint16_t port = 0;

    LoopbackPair()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // length is in and out for getsockname, which reports the address the kernel chose.
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener, 4);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        // Binding port 0 lets the kernel pick a free port. getsockname returns it in network
        // order, hence ntohs.
        port = ntohs(address.sin_port);
    }
    ~LoopbackPair()
    {
        // Closes only the descriptors that were opened; entries left at -1 are skipped.
        for (int fd : {listener, server, client})
            if (fd >= 0)
                ::close(fd);
    }
    // accept4 blocks until a connection is pending, so it must follow the client's connect. The
    // listen backlog lets that connect complete before this call.
    void acceptServer() { server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
};

// CPU time of the whole process (all threads): a cost measure that load on
// the machine disturbs far less than wall-clock throughput.
double processCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds combined into one double.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Megabytes are decimal. For example, 3 iterations are 201.3 MB, and 0.5 s of CPU gives about 2484
// us per MB.
void setCpuPerMegabyte(benchmark::State& state, double cpuSeconds)
{
    const double megabytes = static_cast<double>(state.iterations()) * kBytesPerIteration / 1e6;
    state.counters["cpu_us_per_MB"] = megabytes > 0 ? cpuSeconds * 1e6 / megabytes : 0;
}

bool sendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // send may take fewer bytes than asked, hence the loop. MSG_NOSIGNAL makes a closed peer
        // produce an error return instead of SIGPIPE.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        // Zero or an error stops the loop and returns false.
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void BM_RawTcp(benchmark::State& state)
{
    // The chunk is the size of each send call here, and the payload of each bulk frame in
    // BM_LinkBulk.
    const auto chunk = static_cast<std::size_t>(state.range(0));
    LoopbackPair pair;
    pair.client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(pair.port);
    ::connect(pair.client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    pair.acceptServer();

    const std::vector<std::uint8_t> payload(chunk, 0x5A);
    // The 256 KiB receive buffer is reused; each recv may return any amount up to that size.
    std::vector<std::uint8_t> buffer(256 * 1024);
    // Process CPU time covers the sender thread and this receiving thread, including creating the
    // sender on every iteration.
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        // A new sender thread each iteration writes the server end while this thread reads the
        // client end, so both directions run at once.
        std::thread sender([&] {
            for (std::size_t sent = 0; sent < kBytesPerIteration; sent += chunk)
                sendAll(pair.server, payload.data(), chunk);
        });
        std::size_t received = 0;
        while (received < kBytesPerIteration) {
            const ssize_t got = ::recv(pair.client, buffer.data(), buffer.size(), 0);
            // End of stream or an error ends the read early.
            if (got <= 0)
                break;
            received += static_cast<std::size_t>(got);
        }
        // Joining before the next iteration keeps its bytes from mixing with the next iteration's.
        sender.join();
        benchmark::DoNotOptimize(buffer.data());
    }
    setCpuPerMegabyte(state, processCpuSeconds() - cpuStart);
    // bytes_per_second comes from this, and main's ratio reads it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytesPerIteration));
}

void BM_LinkBulk(benchmark::State& state)
{
    const auto chunk = static_cast<std::size_t>(state.range(0));
    LoopbackPair pair;
    platform::TestWindow window;
    std::size_t received = 0;
    // This handler counts data as soon as the session exists. The one installed below replaces it
    // and also records the connect result.
    window.setHandler([&](const platform::Message& message) {
        // lParam points to a StreamDataInfo. Its length is the payload carried by that message,
        // added to received.
        if (message.id == vordel::msg::LINK_STREAM_DATA)
            received += reinterpret_cast<const StreamDataInfo*>(message.lParam)->length;
        return platform::LResult{0};
    });
    NSMGAPI_Initialize();
    // The session reports to the test window, whose handlers receive the link's messages.
    NSMG_SESSION session = NSMGAPI_Create(&window);
    const auto info = linkapi::makeConnectInfo("127.0.0.1", pair.port, linkapi::kViewerReceiveSize);
    NSMGAPI_Connect(session, &info);
    // The recorder end is accepted here; the connect result is then awaited by pumping the window.
    pair.acceptServer();
    bool connected = false;
    window.setHandler([&](const platform::Message& message) {
        if (message.id == vordel::msg::LINK_CONNECT_RESULT)
            connected = message.wParam != 0;
        if (message.id == vordel::msg::LINK_STREAM_DATA)
            received += reinterpret_cast<const StreamDataInfo*>(message.lParam)->length;
        return platform::LResult{0};
    });
    // Waits up to 10 s, pumping the window, for a connect result whose wParam is nonzero.
    if (!window.pumpUntil([&] { return connected; }, 10s)) {
        state.SkipWithError("link did not connect");
        NSMGAPI_Destroy(session);
        return;
    }

    const std::vector<std::uint8_t> payload(chunk, 0x5A);
    // Each chunk is framed once, outside timing, and the same frame is sent for every chunk.
    const auto frame = vordel::linkwire::encodeFrame(vordel::linkwire::FrameKind::Bulk, 83, 0, payload);
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        // Reset so that each iteration waits for its own 64 MiB. Only payload lengths from
        // LINK_STREAM_DATA messages count.
        received = 0;
        std::thread sender([&] {
            // One frame per chunk: a 1 MiB chunk gives 64 frames per iteration.
            for (std::size_t sent = 0; sent < kBytesPerIteration; sent += chunk)
                sendAll(pair.server, frame.data(), frame.size());
        });
        // Up to 60 s per iteration. On timeout the run is marked failed, the loop ends at its next
        // check, and the sender is still joined.
        if (!window.pumpUntil([&] { return received >= kBytesPerIteration; }, 60s))
            state.SkipWithError("bulk data did not arrive");
        sender.join();
    }
    setCpuPerMegabyte(state, processCpuSeconds() - cpuStart);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytesPerIteration));
    // The session is destroyed before the library is uninitialised.
    NSMGAPI_Destroy(session);
    NSMGAPI_Uninitialize();
}

// Raw and link runs of each chunk size are repeated, their repetitions
// interleaved (see main), so that load on the machine hits both alike; the
// ratio uses the medians.
void registerPairs()
{
    // The chunk sizes are 16 KiB, 64 KiB, 256 KiB and 1 MiB. Both benchmarks use fixed names with
    // the chunk as the argument, which main's lookups pair by.
    for (const std::int64_t chunk : {16 << 10, 64 << 10, 256 << 10, 1 << 20}) {
        // Three iterations move 192 MiB per repetition. Seven repetitions give the medians main
        // reads.
        benchmark::RegisterBenchmark("BM_RawTcp", BM_RawTcp)->Arg(chunk)->UseRealTime()->Repetitions(7)->Iterations(3);
        benchmark::RegisterBenchmark("BM_LinkBulk", BM_LinkBulk)->Arg(chunk)->UseRealTime()->Repetitions(7)->Iterations(3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerPairs();
    vordel::bench::initializeInterleaved(argc, argv);
    vordel::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The chunk arguments come back as text, such as "65536". They key both benchmarks' medians
    // and are parsed again for printing.
    for (const std::string& chunk : reporter.argumentsOf("BM_LinkBulk")) {
        const auto linkRate = reporter.median("BM_LinkBulk", chunk, "bytes_per_second");
        const auto rawRate = reporter.median("BM_RawTcp", chunk, "bytes_per_second");
        const auto linkCpu = reporter.median("BM_LinkBulk", chunk, "cpu_us_per_MB");
        const auto rawCpu = reporter.median("BM_RawTcp", chunk, "cpu_us_per_MB");
        // A missing median, for example from a skipped run, or a zero raw rate drops that chunk
        // size from the printout.
        if (!linkRate || !rawRate || !linkCpu || !rawCpu || *rawRate <= 0)
            continue;
        // For example, link 700 MB/s against raw 1000 MB/s prints 0.70. Link 900 us/MB against raw
        // 600 us/MB prints an efficiency of 0.67.
        std::printf("chunk %8lld bytes: link %.0f MB/s, raw %.0f MB/s, ratio link/raw = %.2f (goal >= 0.70); "
                    "CPU per MB link %.0f us, raw %.0f us, efficiency raw/link = %.2f\n",
                    std::stoll(chunk), *linkRate / 1e6, *rawRate / 1e6, *linkRate / *rawRate, *linkCpu, *rawCpu,
                    *linkCpu > 0 ? *rawCpu / *linkCpu : 0.0);
    }
    return 0;
}
