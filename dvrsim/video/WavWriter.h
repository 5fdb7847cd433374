#pragma once

// Writes received microphone audio (8-bit unsigned mono PCM, 4000 samples per
// second) to a RIFF/WAVE file. The header is written at open with zero sizes
// and fixed at close(), which the destructor also calls.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace dvrsim {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (truncates) the file and writes the header; false with lastError() on failure.
    bool open(const std::filesystem::path& path);
    // Appends samples; false when not open or the write failed.
    bool write(std::span<const std::uint8_t> samples);
    // Fixes the RIFF and data sizes and closes; false when a write failed.
    bool close();
    bool isOpen() const { return m_file != nullptr; }
    std::uint64_t bytesWritten() const { return m_dataBytes; }
    const std::string& lastError() const { return m_lastError; }

    static constexpr std::size_t kHeaderSize = 44;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::uint64_t m_dataBytes = 0;
    std::string m_lastError;
};

} // namespace dvrsim
