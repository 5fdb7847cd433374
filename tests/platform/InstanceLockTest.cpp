/*
 * Tests InstanceLock, a named lock file in a folder. A second holder is refused, in this process
 * or another, until the first is released or its process dies. A move keeps ownership, and the
 * name is escaped into one file inside the folder. A missing folder gives Unavailable, and the
 * default folder comes from XDG_RUNTIME_DIR or else /tmp. Each test uses its own TempFolder, so
 * tests do not share lock files.
 */
#include "platform/InstanceLock.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;

constexpr const char* kName = "TavikDoubleExecution";

class InstanceLockTest : public ::testing::Test {
protected:
    // Runs `body` in a child process and returns its exit code.
    template <typename Body>
    int inChild(Body body)
    {
        const pid_t pid = ::fork();
        // The child leaves through _exit, which skips atexit handlers in the copied process; only
        // the locals inside body are destroyed when it returns.
        if (pid == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal gives -1, which no exit status can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder m_folder;
};

TEST_F(InstanceLockTest, SecondHolderRefusedUntilRelease)
{
    // optional lets the test release the first lock at a chosen point with reset().
    std::optional<InstanceLock> first(std::in_place, kName, m_folder.path());
    ASSERT_TRUE(first->held());
    {
        // Even inside one process, a second InstanceLock on the same name is refused.
        const InstanceLock second(kName, m_folder.path());
        EXPECT_EQ(second.state(), InstanceLock::State::HeldByAnother);
        EXPECT_TRUE(InstanceLock("OtherProgram", m_folder.path()).held()) << "names are independent";
    }
    first.reset();
    EXPECT_TRUE(InstanceLock(kName, m_folder.path()).held());
}

TEST_F(InstanceLockTest, MoveKeepsTheLock)
{
    InstanceLock first(kName, m_folder.path());
    InstanceLock moved(std::move(first));
    EXPECT_TRUE(moved.held());
    // The probe runs while moved is alive, so it must still find the lock taken.
    EXPECT_EQ(InstanceLock(kName, m_folder.path()).state(), InstanceLock::State::HeldByAnother);
}

TEST_F(InstanceLockTest, OtherProcessRefusedWhileHeld)
{
    const InstanceLock lock(kName, m_folder.path());
    ASSERT_TRUE(lock.held());
    const int code = inChild([&] {
        // The State travels back as the child's exit code.
        return static_cast<int>(InstanceLock(kName, m_folder.path()).state());
    });
    EXPECT_EQ(code, static_cast<int>(InstanceLock::State::HeldByAnother));
}

TEST_F(InstanceLockTest, ReleasedWhenTheHolderDies)
{
    // The two pipes form a handshake: the child reports that it holds the lock, then waits for the
    // parent's go before it exits.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child takes the lock, reports it, waits for the word and dies
        // without running any destructor.
        const InstanceLock lock(kName, m_folder.path());
        const char held = lock.held() ? 'H' : 'N';
        char go = 0;
        // Exit code 2 marks a broken handshake, which the status check below catches.
        if (::write(toParent[1], &held, 1) != 1 || ::read(toChild[0], &go, 1) != 1)
            ::_exit(2);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(toParent[0], &held, 1), 1);
    EXPECT_EQ(held, 'H');
    // This is checked while the child is still blocked in its read, so the lock is surely held.
    EXPECT_EQ(InstanceLock(kName, m_folder.path()).state(), InstanceLock::State::HeldByAnother);
    const char go = 'G';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (const int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child never ran the destructor, so only the end of its process can have freed the lock.
    EXPECT_TRUE(InstanceLock(kName, m_folder.path()).held());
}

TEST_F(InstanceLockTest, LockFileNameStaysInItsFolder)
{
    // The backslash, slashes and space are escaped, so the name becomes one file directly in the
    // folder and '..' cannot climb out.
    EXPECT_EQ(InstanceLock::lockFile("Global\\Tavik/../x y", m_folder.path()),
              m_folder / "vordel-Global%5CTavik%2F..%2Fx%20y.lock");
    const InstanceLock lock("a/b", m_folder.path());
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(lock.file().parent_path(), m_folder.path());
}

TEST_F(InstanceLockTest, MissingFolderIsUnavailable)
{
    // The folder must already exist; the lock does not create it.
    EXPECT_EQ(InstanceLock(kName, m_folder / "missing").state(), InstanceLock::State::Unavailable);
}

TEST_F(InstanceLockTest, DefaultFolder)
{
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", m_folder.path().c_str());
        EXPECT_EQ(InstanceLock::defaultDirectory(), m_folder.path());
        const InstanceLock lock(kName);
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(lock.file(), m_folder / "vordel-TavikDoubleExecution.lock");
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    // Without XDG_RUNTIME_DIR the folder is /tmp, and the file name then carries the user id,
    // which keeps users who share /tmp on separate locks.
    EXPECT_EQ(InstanceLock::defaultDirectory(), std::filesystem::path("/tmp"));
    EXPECT_EQ(InstanceLock::lockFile("T", "/tmp"), std::filesystem::path("/tmp/vordel-" + std::to_string(::getuid()) + "-T.lock"));
}

} // namespace
} // namespace platform
