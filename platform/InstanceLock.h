#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A named single-instance lock, the stand-in for a named mutex that refuses
// a second copy of a program. It is an exclusive flock on a lock file named
// after the mutex, so the system releases it when the process dies.
class InstanceLock {
public:
    enum class State {
        Held,           // this object holds the lock
        HeldByAnother,  // another holder (process or object) has it
        Unavailable     // the lock file cannot be opened
    };

    // Tries once to take the lock `name` in defaultDirectory().
    explicit InstanceLock(std::string_view name);
    // Tries once to take the lock `name` in `directory` (tests).
    InstanceLock(std::string_view name, const std::filesystem::path& directory);
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // The lock file used for this name.
    const std::filesystem::path& file() const { return m_file; }

    // $XDG_RUNTIME_DIR when set, else /tmp.
    static std::filesystem::path defaultDirectory();
    // The lock file for `name` in `directory`: bytes other than letters,
    // digits, '.', '-' and '_' are written as %XX so that names cannot leave
    // the folder; under /tmp the user id is part of the name.
    static std::filesystem::path lockFile(std::string_view name, const std::filesystem::path& directory);

private:
    void release();

    std::filesystem::path m_file;
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace platform
