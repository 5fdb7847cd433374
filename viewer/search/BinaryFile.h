#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

namespace viewer {

// An owned C file opened in binary mode; closed when it goes out of scope.
class BinaryFile {
public:
    enum class Mode {
        Read,         // existing file, read only
        CreateWrite,  // created or truncated, written from the start
    };

    BinaryFile() = default;
    // Opens `path`; isOpen() tells whether it worked.
    BinaryFile(const std::filesystem::path& path, Mode mode);

    bool isOpen() const { return m_file != nullptr; }
    // Reads up to out.size() bytes; returns how many were read (0 when closed).
    std::size_t read(std::span<std::uint8_t> out);
    // Writes all of `bytes`; false when closed or on a short write.
    bool write(std::span<const std::uint8_t> bytes);
    // Hands buffered writes to the system; false when closed or on error.
    bool flush();
    // Moves to `offset` from the start; false when closed or out of range.
    bool seek(std::uint64_t offset);
    // Flushes and closes; false when a buffered write failed. Closing a closed file succeeds.
    bool close();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};

} // namespace viewer
