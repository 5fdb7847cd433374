// The dvrsim program as a child process: options, the printed port, shutdown.
#include "RawLinkClient.h"

#include "common/ByteWriter.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A child running dvrsim with its standard output on a pipe; always reaped.
class Child {
public:
    // If pipe() fails, m_pid and m_out stay -1. The child sends both stdout and stderr into the
    // pipe and exits with 127 if execv fails; the parent closes its write end so reads see
    // end-of-file once the child exits.
    explicit Child(std::vector<std::string> args)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            static std::string program = DVRSIM_PROGRAM;
            argv.push_back(program.data());
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
    }
    // Only a child that wait() has not yet reaped is killed with SIGKILL and reaped, so no process
    // outlives the test.
    ~Child()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // One line of output, or empty at the end.
    std::string line()
    {
        std::string text;
        char c = 0;
        // Reads one byte at a time so nothing past the newline is taken, which leaves later lines
        // for the next call.
        while (::read(m_out, &c, 1) == 1 && c != '\n')
            text += c;
        return text;
    }
    std::string rest()
    {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        // Reads until end-of-file, which arrives once the child exits and its ends of the pipe
        // close.
        while ((got = ::read(m_out, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
    // Exit status after waiting at most `timeout`; -1 when it did not end.
    int wait(std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            // Polled without blocking every 10 ms; death by a signal maps to 128 + the signal
            // number, so SIGKILL gives 137.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    void signal(int number) { ::kill(m_pid, number); }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
};

TEST(DvrsimProgram, PrintsItsPortServesAndStopsOnSigterm)
{
    Child child({"--port", "0", "--no-video", "--channels", "8"});
    // The first output line is skipped; the line after it must start with "port ", and rfind at
    // position 0 checks that prefix.
    child.line();
    const std::string portLine = child.line();
    ASSERT_EQ(portLine.rfind("port ", 0), 0u) << portLine;
    const auto port = static_cast<std::uint16_t>(std::stoi(portLine.substr(5)));
    {
        dvrsimtest::RawLinkClient client("127.0.0.1", port);
        const auto reply = client.login("admin", "1234", 4);
        ASSERT_TRUE(reply);
        EXPECT_EQ(vordel::getU32(reply->data()), 1u);
        // Byte 7 of the login reply follows --channels, here 8.
        EXPECT_EQ((*reply)[7], 8);
    }
    // The client's scope has ended, so its connection is closed before SIGTERM; a clean stop exits
    // with 0.
    child.signal(SIGTERM);
    EXPECT_EQ(child.wait(10s), 0);
}

TEST(DvrsimProgram, HelpAndBadOptions)
{
    Child help({"--help"});
    EXPECT_NE(help.rest().find("--silent-after"), std::string::npos);
    EXPECT_EQ(help.wait(10s), 0);

    Child bad({"--channels", "5"});
    EXPECT_NE(bad.rest().find("--channels"), std::string::npos);
    // The rejected channel count must be named in the output, with exit status 2.
    EXPECT_EQ(bad.wait(10s), 2);
}

} // namespace
