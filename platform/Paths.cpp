/*
 * Resolves the suite's per-user and program folders and writes files so that readers never see a
 * partial one. Folder lookups read environment variables, accept a value only when it is an
 * absolute path, and otherwise fall back to the home directory or the program's own location; only
 * windowsDirectory creates what it returns. replaceFile writes into a uniquely named sibling file,
 * flushes it and renames it over the target, and writeFileReplacing is a boolean wrapper over it.
 * FdGuard closes the descriptor on every early return.
 */
#include "platform/Paths.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Closes a file descriptor when it goes out of scope.
class FdGuard {
public:
    // Takes ownership of `fd`; a negative value means there is nothing to close.
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (a write error can
    // surface only here).
    bool close()
    {
        // The member is cleared before closing so the destructor cannot close the same descriptor
        // a second time; an already closed guard reports success.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// An environment variable that names an absolute path, else empty.
fs::path absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset or relative value gives an empty path, so the caller falls back: HOME="home/me" is
    // ignored and the password database is asked instead.
    if (value == nullptr || value[0] != '/')
        return {};
    return fs::path(value);
}

fs::path homeDirectory()
{
    if (fs::path home = absoluteFromEnvironment("HOME"); !home.empty())
        return home;
    // sysconf returns -1 when the system sets no limit, and 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with `found` null when the user has no entry; only that case, an
    // error or a null home reaches /tmp.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr)
        return fs::path(found->pw_dir);
    return fs::path("/tmp");
}

// Creates every missing folder of `dir` with mode 0700; existing ones are left as they are.
void createPrivateDirectories(const fs::path& dir)
{
    // The path is built up one component at a time: for "/a/b" the loop tries "/", "/a" and
    // "/a/b", and EEXIST lets it go past folders that already exist. The first other failure stops
    // it without telling the caller.
    fs::path partial;
    for (const fs::path& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

// The process-wide counter keeps temporary names of concurrent writers in one process apart, and
// the pid in the name keeps processes apart.
std::atomic<unsigned> g_tempCounter{0};

} // namespace

fs::path windowsDirectory()
{
    fs::path dir = absoluteFromEnvironment("VORDEL_WINDOWS_DIR");
    if (dir.empty()) {
        fs::path config = absoluteFromEnvironment("XDG_CONFIG_HOME");
        if (config.empty())
            config = homeDirectory() / ".config";
        dir = config / "vordel";
    }
    // This runs on every call, and the path is returned even when a folder could not be made.
    createPrivateDirectories(dir);
    return dir;
}

fs::path programDirectory()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read the result is empty, so configDirectory then returns the
    // relative path "CONFIG".
    return error ? fs::path() : exe.parent_path();
}

fs::path configDirectory()
{
    if (fs::path dir = absoluteFromEnvironment("VORDEL_CONFIG_DIR"); !dir.empty())
        return dir;
    return programDirectory() / "CONFIG";
}

fs::path eventCacheDirectory()
{
    fs::path cache = absoluteFromEnvironment("XDG_CACHE_HOME");
    if (cache.empty())
        cache = homeDirectory() / ".cache";
    return cache / "VordelSearchEvent";
}

fs::path moduleDirectory(const void* addressInModule)
{
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded module.
    if (addressInModule == nullptr || ::dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr
        || info.dli_fname[0] == '\0')
        return {};
    const fs::path module(info.dli_fname);
    // The main program may be reported by the name it was started with.
    if (!module.has_parent_path())
        return programDirectory();
    std::error_code error;
    // weakly_canonical resolves symlinks in the parts that exist; if it fails, the unresolved
    // parent is used.
    fs::path resolved = fs::weakly_canonical(fs::absolute(module), error);
    return error ? module.parent_path() : resolved.parent_path();
}

bool writeFileReplacing(const fs::path& file, std::string_view bytes, FilePrivacy privacy)
{
    // An empty error code converts to false, so success becomes true.
    return !replaceFile(file, bytes, privacy);
}

std::error_code replaceFile(const fs::path& file, std::string_view bytes, FilePrivacy privacy)
{
    auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    struct stat existing {};
    // The existing file's mode is read before anything is created, so Normal can copy it onto the
    // replacement.
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    // The temporary file sits in the same folder so that the rename stays on one file system; a
    // bare file name uses the current folder.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");

    fs::path temp;
    int fd = -1;
    const mode_t createMode = privacy == FilePrivacy::OwnerOnly ? 0600 : 0666;
    // Up to 100 names are tried, and O_EXCL refuses any name that already exists. For settings.ini
    // written by process 1234 with the counter at 7, the name is ".settings.ini.tmp.1234.7". Any
    // error other than EEXIST ends the attempt at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string name = ".";
        name.append(file.filename().string()).append(".tmp.").append(std::to_string(::getpid()));
        name.append(".").append(std::to_string(g_tempCounter.fetch_add(1)));
        temp = dir / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            return lastError();
    }
    FdGuard guard(fd);
    // All 100 names were taken.
    if (fd < 0)
        return std::make_error_code(std::errc::file_exists);

    std::error_code error;
    if (privacy == FilePrivacy::OwnerOnly) {
        if (::fchmod(fd, 0600) != 0)  // the umask cannot widen it, but be explicit
            error = lastError();
    } else if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        error = lastError();
    }
    // The loop writes until every byte is out, retries after EINTR, and treats a zero-byte write
    // as an I/O error so that it cannot spin forever. Empty `bytes` skip the loop and produce an
    // empty file.
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            error = written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        else
            done += static_cast<std::size_t>(written);
    }
    // The data is flushed to disk before the rename, so the new name never points at unwritten
    // contents.
    if (!error && ::fsync(fd) != 0)
        error = lastError();
    // A close error is reported only when nothing failed earlier, so the first cause is the one
    // returned.
    if (!guard.close() && !error)
        error = lastError();
    if (!error && ::rename(temp.c_str(), file.c_str()) != 0)
        error = lastError();
    // On any failure the temporary file is removed and `file` is left as it was.
    if (error)
        ::unlink(temp.c_str());
    return error;
}

bool createPrivateFile(const fs::path& file)
{
    // O_NOFOLLOW makes the call fail when `file` is a symlink, and without O_TRUNC an existing
    // file keeps its contents.
    FdGuard fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0)
        return false;
    // The mode passed to open applies only to a newly created file and is reduced by the umask, so
    // fchmod sets 0600 in both cases.
    return ::fchmod(fd.get(), 0600) == 0 && fd.close();
}

} // namespace platform
