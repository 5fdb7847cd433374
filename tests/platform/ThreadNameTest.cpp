/*
 * Tests thread naming: a name is set on a fresh thread and read back, the process-wide thread list
 * is checked, and a Worker runs under its given name. nameSeenBy does each naming on a short-lived
 * thread of its own, so the test thread's name changes only where the test sets it, and the
 * original is restored at the end.
 */
#include "platform/AutoResetEvent.h"
#include "platform/ThreadName.h"
#include "platform/Worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace platform {
namespace {

bool processHasThread(const std::string& name)
{
    const auto names = processThreadNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name a new thread reads back after naming itself `name`.
std::string nameSeenBy(std::string_view name)
{
    std::string seen;
    std::thread([&] {
        setCurrentThreadName(name);
        seen = currentThreadName();
    }).join();
    return seen;
}

TEST(ThreadName, NamesTheCallingThreadCutToFifteenBytes)
{
    struct Case {
        std::string_view given;
        std::string expected;
    };
    // A new thread starts with its creator's name; an empty name leaves it so.
    const std::string ownName = currentThreadName();
    // A known name is set first so that the empty-name case has a fixed expected result.
    setCurrentThreadName("name-test-main");
    // Names longer than 15 bytes keep only their first 15 bytes, so a 16-character name loses its
    // last character.
    const Case cases[] = {
        {"decode", "decode"},
        {"exactly-15-char", "exactly-15-char"},
        {"sixteen-chars-xx", "sixteen-chars-x"},
        {"a much longer thread name", "a much longer t"},
        {"", "name-test-main"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameSeenBy(c.given), c.expected) << c.given;
    setCurrentThreadName(ownName);
}

TEST(ThreadName, ProcessListShowsEveryLiveThreadByName)
{
    AutoResetEvent named;
    AutoResetEvent release;
    std::thread other([&] {
        setCurrentThreadName("list-me");
        named.set();
        // The thread stays alive until release is set, so it is still running when the main thread
        // looks for it in the list.
        release.wait(std::chrono::seconds(10));
    });
    ASSERT_TRUE(named.wait(std::chrono::seconds(10)));
    EXPECT_TRUE(processHasThread("list-me"));
    EXPECT_TRUE(processHasThread(currentThreadName()));
    release.set();
    other.join();
}

TEST(ThreadName, WorkerThreadCarriesItsName)
{
    // The third argument becomes the thread's name; both threadName() and the running thread
    // report it.
    Worker worker("Display Close Event", "Display Work Event", "display");
    EXPECT_EQ(worker.threadName(), "display");
    std::string seen;
    AutoResetEvent handled;
    ASSERT_TRUE(worker.start([&](std::stop_token) {
        seen = currentThreadName();
        handled.set();
    }));
    worker.signalWork();
    ASSERT_TRUE(handled.wait(std::chrono::seconds(5)));
    EXPECT_TRUE(processHasThread("display"));
    worker.stop();
    EXPECT_EQ(seen, "display");
}

} // namespace
} // namespace platform
