#pragma once

// What every fuzz target shares: a reader that takes little-endian values
// from the front of the input (zeros once it is used up), the check that
// stops a run with a message, and the seeds each target writes for itself.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vordel::fuzz {

// Takes values from the front of a fuzz input.
class FuzzReader {
public:
    explicit FuzzReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool empty() const { return m_at >= m_data.size(); }
    std::size_t left() const { return m_data.size() - m_at; }
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    // Up to `count` bytes (fewer when the input ends first).
    std::vector<std::uint8_t> bytes(std::size_t count);
    // A length-prefixed (u16) byte string.
    std::vector<std::uint8_t> blob16() { return bytes(u16()); }
    std::vector<std::uint8_t> rest() { return bytes(left()); }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

// Builds inputs in the form FuzzReader reads them.
class SeedBuilder {
public:
    SeedBuilder& u8(std::uint32_t value);
    SeedBuilder& u16(std::uint32_t value);
    SeedBuilder& u32(std::uint32_t value);
    SeedBuilder& bytes(std::span<const std::uint8_t> data);
    SeedBuilder& text(const std::string& data);
    SeedBuilder& blob16(std::span<const std::uint8_t> data) { return u16(static_cast<std::uint32_t>(data.size())).bytes(data); }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// Gathers the starting inputs a fuzz target writes into its corpus folder.
class SeedSink {
public:
    void add(const std::string& name, std::vector<std::uint8_t> data);
    void add(const std::string& name, const SeedBuilder& seed) { add(name, seed.data()); }
    void add(const std::string& name, const std::string& text) { add(name, std::vector<std::uint8_t>(text.begin(), text.end())); }

    struct Seed {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    const std::vector<Seed>& seeds() const { return m_seeds; }

private:
    std::vector<Seed> m_seeds;
};

// Defined by each target: its seed inputs, built with the suite's own encoders.
void writeSeeds(SeedSink& sink);

// Stops the run as a finding when `condition` is false.
void check(bool condition, const char* what);

// A folder of this process's own for the files a target works on, in the
// temporary folder ($TMPDIR), made on first use and removed at a normal exit.
const std::filesystem::path& scratchFolder();
// Replaces `path` with `bytes`; reads a whole file (empty when it cannot).
void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

} // namespace vordel::fuzz
