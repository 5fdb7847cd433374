/*
 * Records 8-bit mono PCM at 4000 samples per second into a WAVE file. open writes the 44-byte
 * header with zero sizes, write appends samples and counts their bytes, and close seeks back to
 * rewrite the header with the final count. m_dataBytes carries the count between these calls, and
 * lastError keeps the latest failure. The destructor calls close, so a writer that goes out of
 * scope still gets a finished header.
 */
#include "dvrsim/video/WavWriter.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "common/ByteWriter.h"
#include "dvrsim/video/ToneGenerator.h"

namespace dvrsim {
namespace {

std::array<std::uint8_t, WavWriter::kHeaderSize> wavHeader(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, WavWriter::kHeaderSize> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the data. For
    // example, 4000 data bytes give 4036.
    vordel::putU32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVE", 4);
    std::memcpy(h.data() + 12, "fmt ", 4);
    vordel::putU32(h.data() + 16, 16);               // fmt chunk size
    vordel::putU16(h.data() + 20, 1);                // PCM
    vordel::putU16(h.data() + 22, 1);                // mono
    vordel::putU32(h.data() + 24, kAudioSampleRate); // samples per second
    // Each sample is one byte, so the byte rate equals the sample rate.
    vordel::putU32(h.data() + 28, kAudioSampleRate); // bytes per second
    vordel::putU16(h.data() + 32, 1);                // block align
    vordel::putU16(h.data() + 34, 8);                // bits per sample
    std::memcpy(h.data() + 36, "data", 4);
    vordel::putU32(h.data() + 40, dataBytes);
    return h;
}

} // namespace

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::open(const std::filesystem::path& path)
{
    // Reopening first finishes and closes any file already open.
    close();
    m_dataBytes = 0;
    m_lastError.clear();
    m_file.reset(std::fopen(path.c_str(), "wb"));
    if (!m_file) {
        m_lastError = path.string() + ": " + std::strerror(errno);
        return false;
    }
    const auto header = wavHeader(0);
    if (std::fwrite(header.data(), 1, header.size(), m_file.get()) != header.size()) {
        m_lastError = "cannot write the WAV header";
        // A failed header write drops the file, so isOpen() reports false.
        m_file.reset();
        return false;
    }
    return true;
}

bool WavWriter::write(std::span<const std::uint8_t> samples)
{
    if (!m_file)
        return false;
    // The RIFF sizes are 32-bit: stop before they would overflow.
    if (m_dataBytes + samples.size() > 0xFFFFFFFFull - 36) {
        m_lastError = "WAV file full";
        return false;
    }
    if (std::fwrite(samples.data(), 1, samples.size(), m_file.get()) != samples.size()) {
        m_lastError = "write failed";
        return false;
    }
    m_dataBytes += samples.size();
    return true;
}

bool WavWriter::close()
{
    if (!m_file)
        return true;
    const auto header = wavHeader(static_cast<std::uint32_t>(m_dataBytes));
    bool ok = std::fseek(m_file.get(), 0, SEEK_SET) == 0
              && std::fwrite(header.data(), 1, header.size(), m_file.get()) == header.size();
    // release() hands the handle to fclose so the deleter cannot close it a second time. The file
    // is closed even when the header rewrite failed.
    ok = std::fclose(m_file.release()) == 0 && ok;
    if (!ok)
        m_lastError = "cannot finish the WAV file";
    return ok;
}

} // namespace dvrsim
