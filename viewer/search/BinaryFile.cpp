/*
 * Wraps a FILE* in a unique_ptr whose deleter calls fclose. Each operation treats a closed file as
 * a failure, or as 0 bytes, instead of passing null to stdio.
 */
#include "viewer/search/BinaryFile.h"

#include <limits>
#include <sys/types.h>

namespace viewer {

BinaryFile::BinaryFile(const std::filesystem::path& path, Mode mode)
    : m_file(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb"))
{
}

std::size_t BinaryFile::read(std::span<std::uint8_t> out)
{
    // An empty span returns 0 without calling fread.
    if (!m_file || out.empty())
        return 0;
    return std::fread(out.data(), 1, out.size(), m_file.get());
}

bool BinaryFile::write(std::span<const std::uint8_t> bytes)
{
    if (!m_file)
        return false;
    // An empty write succeeds without calling fwrite.
    if (bytes.empty())
        return true;
    return std::fwrite(bytes.data(), 1, bytes.size(), m_file.get()) == bytes.size();
}

bool BinaryFile::flush()
{
    return m_file && std::fflush(m_file.get()) == 0;
}

bool BinaryFile::seek(std::uint64_t offset)
{
    // Offsets above off_t's maximum are rejected before the cast, since they do not fit in off_t.
    if (!m_file || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return ::fseeko(m_file.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool BinaryFile::close()
{
    if (!m_file)
        return true;
    // release() comes first so the deleter cannot close the file again; the file counts as closed
    // even when fclose fails.
    return std::fclose(m_file.release()) == 0;
}

} // namespace viewer
