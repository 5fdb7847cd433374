/*
 * Lets only one holder per name and user run at a time, by taking an exclusive flock on a file
 * whose name comes from that name. The constructor opens or creates the file and tries a
 * non-blocking lock, recording Held, HeldByAnother or Unavailable. The descriptor is kept only
 * when the lock is held, and release() closes it. Moves hand the descriptor over and leave the
 * source Unavailable with no descriptor.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

InstanceLock::InstanceLock(std::string_view name) : InstanceLock(name, defaultDirectory()) {}

InstanceLock::InstanceLock(std::string_view name, const fs::path& directory) : m_file(lockFile(name, directory))
{
    // The file is never removed: unlinking a lock file lets two holders lock
    // two different files of the same name.
    m_fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // If the open fails, m_state keeps its initial value and there is no descriptor.
    if (m_fd < 0)
        return;
    int result;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::Held;
        return;
    }
    // EWOULDBLOCK means another open file description holds the lock; any other error counts as
    // Unavailable. In both cases the descriptor is closed.
    m_state = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
    release();
}

InstanceLock::~InstanceLock()
{
    release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_file(std::move(other.m_file)), m_fd(other.m_fd), m_state(other.m_state)
{
    other.m_fd = -1;
    other.m_state = State::Unavailable;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::move(other.m_file);
        m_fd = other.m_fd;
        m_state = other.m_state;
        other.m_fd = -1;
        other.m_state = State::Unavailable;
    }
    return *this;
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the only descriptor drops the flock
    m_fd = -1;
}

fs::path InstanceLock::defaultDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime directory is used; anything else falls back to /tmp.
    if (runtime != nullptr && runtime[0] == '/')
        return fs::path(runtime);
    return fs::path("/tmp");
}

fs::path InstanceLock::lockFile(std::string_view name, const fs::path& directory)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string file = "vordel-";
    // /tmp is shared by all users, so the uid goes into the name to keep different users from
    // locking each other out.
    if (directory == fs::path("/tmp"))
        file.append(std::to_string(::getuid())).append("-");
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
                           || byte == '.' || byte == '-' || byte == '_';
        if (plain) {
            file += c;
        } else {
            // Other bytes are percent-encoded so that the name cannot add path separators. For
            // example, "a b" in /tmp for uid 1000 gives vordel-1000-a%20b.lock.
            file += '%';
            file += kHex[byte >> 4];
            file += kHex[byte & 0x0F];
        }
    }
    file.append(".lock");
    return directory / file;
}

} // namespace platform
