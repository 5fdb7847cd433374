/*
 * Runs the simulator as a process. It parses the arguments, prints help or an error, and starts
 * the Simulator. It then prints the listening banner and a port line, blocks until SIGINT or
 * SIGTERM arrives, and stops the Simulator. Exit codes are 0 for help or a normal stop, 2 for bad
 * options, and 1 when start fails.
 */
#include "dvrsim/Simulator.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Waits for SIGINT or SIGTERM without a handler racing the main thread.
int waitForTermination()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    int received = 0;
    // Blocks until one of the two signals is pending and returns its number. main discards the
    // number.
    sigwait(&signals, &received);
    return received;
}

} // namespace

int main(int argc, char** argv)
{
    // Block the stop signals before any thread starts so that only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must run before the
    // Simulator starts any thread.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // With SIGPIPE ignored, a write to a closed connection fails with an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    const dvrsim::OptionsResult parsed = dvrsim::parseOptions(args);
    if (std::holds_alternative<dvrsim::OptionsHelp>(parsed)) {
        std::fputs(dvrsim::optionsUsage().c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<dvrsim::OptionsError>(&parsed)) {
        std::fprintf(stderr, "dvrsim: %s\nTry dvrsim --help.\n", error->message.c_str());
        return 2;
    }
    dvrsim::Simulator simulator(std::get<dvrsim::SimulatorOptions>(parsed));
    if (!simulator.start()) {
        std::fprintf(stderr, "dvrsim: %s\n", simulator.lastError().c_str());
        return 1;
    }
    const auto& options = simulator.options();
    std::printf("dvrsim: %u-channel %s recorder listening on %s port %u%s\n", options.channels,
                options.pal ? "PAL" : "NTSC", options.bindAddress.c_str(), simulator.port(),
                options.video && dvrsim::Simulator::videoAvailable() ? "" : " (no video)");
    // A separate line with only the port number. The flush makes both lines reach a piped stdout
    // now rather than at exit.
    std::printf("port %u\n", simulator.port());
    std::fflush(stdout);
    waitForTermination();
    simulator.stop();
    return 0;
}
