/*
 * Names capture files after the recorder site, the screen layout and the time shown, and writes
 * them without overwriting: bytes go to a hidden temporary file in the target folder, are flushed
 * with fsync, then published under the first free name of stem, stem-2, stem-3 and so on, by hard
 * link or, where the file system refuses links, by rename. A temporary that cannot be written or
 * published is unlinked. createTemporaryFile and publishFile split these steps for callers that
 * write the file themselves.
 */
#include "viewer/media/capture/CaptureFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vordel::capture {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameAttempts = 1000;

std::string safeSite(std::string_view site)
{
    // Each character outside A-Z, a-z, 0-9, '.' and '-' becomes '-', so "Shop 1/Door" becomes
    // "Shop-1-Door"; an empty site gives "recorder".
    std::string out;
    for (const char c : site) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-';
        out.push_back(keep ? c : '-');
    }
    return out.empty() ? std::string("recorder") : out;
}

fs::path candidate(const fs::path& folder, const std::string& stem, std::string_view extension, int attempt)
{
    std::string name = stem;
    // Attempt 1 is the bare stem; attempt 3 gives stem-3 followed by the extension.
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    name += extension;
    return folder / name;
}

// A new hidden file beside the final one, created like any other file of the
// user's (the umask applies); -1 with errno set when none could be made.
int createTemporary(const fs::path& folder, const std::string& stem, fs::path& temporary)
{
    // Shared by all threads; with the process id it makes each try's name differ, and O_EXCL makes
    // a clash fail with EEXIST, the only error that leads to another try.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        temporary = folder / ("." + stem + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The folder (made when missing) and a new temporary file in it, open for writing.
int openTemporary(const fs::path& folder, const std::string& stem, fs::path& temporary, std::string& error)
{
    std::error_code created;
    // No error when the folder already exists.
    fs::create_directories(folder, created);
    if (created) {
        error = created.message();
        return -1;
    }
    const int fd = createTemporary(folder, stem, temporary);
    if (fd < 0)
        error = std::strerror(errno);
    return fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A zero-byte write counts as failure so the loop cannot spin forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Links `temporary` under `target` unless `target` exists; true when linked.
// Where the file system has no hard links, falls back to renaming when the
// name is free (not atomic there, but never over a file seen to exist).
bool linkIfFree(const fs::path& temporary, const fs::path& target, bool& taken, std::string& error)
{
    taken = false;
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) {
        error = std::strerror(errno);
        return false;
    }
    std::error_code exists;
    if (fs::exists(target, exists)) {
        taken = true;
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::string layoutName(const viewer::FrameStatusBlock& status)
{
    // Channels are stored from 0 and shown from 1: PIP with pip {0, 2} gives PIP-CH1-CH3, four
    // tiles from channel 0 give DIV4-CH1, a single tile just CH1.
    if (status.mode == static_cast<std::uint8_t>(viewer::RecorderMode::Pip))
        return "PIP-CH" + std::to_string(status.pip[0] + 1) + "-CH" + std::to_string(status.pip[1] + 1);
    const int tiles = status.division[0];
    const std::string first = "CH" + std::to_string(status.division[1] + 1);
    return tiles <= 1 ? first : "DIV" + std::to_string(tiles) + "-" + first;
}

std::string captureStem(std::string_view site, const viewer::FrameStatusBlock& status,
                        const viewer::DisplayDateTime& shown)
{
    char time[48];
    std::snprintf(time, sizeof time, "%04d%02d%02d-%02d%02d%02d", shown.year, shown.month, shown.day, shown.hour,
                  shown.minute, shown.second);
    // The stem reads site_layout_YYYYMMDD-hhmmss, with zero-padded time fields.
    return safeSite(site) + "_" + layoutName(status) + "_" + time;
}

fs::path writeNewFile(const fs::path& folder, const std::string& stem, std::string_view extension,
                      std::span<const std::uint8_t> bytes, std::string& error)
{
    fs::path temporary;
    const int fd = openTemporary(folder, stem, temporary, error);
    if (fd < 0)
        return {};
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may change errno, so the error reported is the write or fsync one.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = std::strerror(savedErrno);
        ::unlink(temporary.c_str());
        return {};
    }
    fs::path path = publishFile(temporary, folder, stem, extension, error);
    // publishFile leaves the temporary in place when it fails.
    if (path.empty())
        ::unlink(temporary.c_str());
    return path;
}

fs::path createTemporaryFile(const fs::path& folder, const std::string& stem, std::string& error)
{
    fs::path temporary;
    const int fd = openTemporary(folder, stem, temporary, error);
    if (fd < 0)
        return {};
    ::close(fd);
    // The path of an empty, closed temporary file, which publishFile can later move to its final
    // name.
    return temporary;
}

fs::path publishFile(const fs::path& temporary, const fs::path& folder, const std::string& stem,
                     std::string_view extension, std::string& error)
{
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const fs::path target = candidate(folder, stem, extension, attempt);
        bool taken = false;
        if (linkIfFree(temporary, target, taken, error))
            return target;
        // Any failure other than a taken name ends the search with linkIfFree's error; after 1000
        // taken names the error is "no free file name".
        if (!taken)
            return {};
    }
    error = "no free file name";
    return {};
}

} // namespace vordel::capture
