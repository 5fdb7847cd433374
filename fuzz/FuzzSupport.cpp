/*
 * Shared support for every fuzz target. FuzzReader takes little-endian integers and byte runs from
 * the front of the input, and once the input is used up it yields zeros or shorter runs.
 * SeedBuilder appends values in exactly the layout FuzzReader reads back, and SeedSink collects
 * named seeds. When the seed variable names a folder, LLVMFuzzerInitialize gets the target's seeds
 * from writeSeeds, writes each one to a file and exits before any fuzzing starts. check aborts the
 * run with a message, and scratchFolder gives each process its own temporary folder, which is
 * removed at exit.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace vordel::fuzz {

std::uint8_t FuzzReader::u8()
{
    // Reading past the end returns 0 and does not advance, so a short input decodes its missing
    // values as zeros instead of failing.
    return empty() ? 0 : m_data[m_at++];
}

std::uint16_t FuzzReader::u16()
{
    const std::uint16_t low = u8();
    // The low byte is read in its own statement so that the first byte stays the low one: bytes 34
    // 12 give 0x1234.
    return static_cast<std::uint16_t>(low | (u8() << 8));
}

std::uint32_t FuzzReader::u32()
{
    const std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
}

std::vector<std::uint8_t> FuzzReader::bytes(std::size_t count)
{
    // The count is clamped to what remains, so a length prefix larger than the input yields only
    // the remaining bytes.
    const std::size_t n = std::min(count, left());
    std::vector<std::uint8_t> out(m_data.begin() + static_cast<std::ptrdiff_t>(m_at),
                                  m_data.begin() + static_cast<std::ptrdiff_t>(m_at + n));
    m_at += n;
    return out;
}

SeedBuilder& SeedBuilder::u8(std::uint32_t value)
{
    m_data.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

SeedBuilder& SeedBuilder::u16(std::uint32_t value)
{
    // Only the low 16 bits are written, low byte first: u16(0x12345) appends 45 23.
    return u8(value).u8(value >> 8);
}

SeedBuilder& SeedBuilder::u32(std::uint32_t value)
{
    return u16(value).u16(value >> 16);
}

SeedBuilder& SeedBuilder::bytes(std::span<const std::uint8_t> data)
{
    m_data.insert(m_data.end(), data.begin(), data.end());
    return *this;
}

SeedBuilder& SeedBuilder::text(const std::string& data)
{
    m_data.insert(m_data.end(), data.begin(), data.end());
    return *this;
}

void SeedSink::add(const std::string& name, std::vector<std::uint8_t> data)
{
    m_seeds.push_back({name, std::move(data)});
}

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the trailing Xs in place, so afterwards pattern holds the name of the
        // folder it created.
        std::string pattern = (std::filesystem::temp_directory_path() / "vordel-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        // The handler calls scratchFolder again, which by then returns the static that has already
        // been initialised.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vordel::fuzz

// With VORDEL_FUZZ_WRITE_SEEDS=DIR the target writes its seed inputs into DIR
// and exits instead of fuzzing: the corpora are generated, never stored.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("VORDEL_FUZZ_WRITE_SEEDS");
    if (folder == nullptr || *folder == '\0')
        return 0;
    vordel::fuzz::SeedSink sink;
    vordel::fuzz::writeSeeds(sink);
    std::filesystem::create_directories(folder);
    for (const auto& seed : sink.seeds()) {
        const std::filesystem::path file = std::filesystem::path(folder) / seed.name;
        vordel::fuzz::writeFile(file, seed.data);
        // The size on disk is compared because writeFile reports nothing, so a failed or short
        // write shows up only here.
        if (std::filesystem::file_size(file) != seed.data.size()) {
            std::fprintf(stderr, "cannot write seed %s\n", seed.name.c_str());
            std::exit(1);
        }
    }
    std::printf("%zu seeds written to %s\n", sink.seeds().size(), folder);
    std::exit(0);
}
