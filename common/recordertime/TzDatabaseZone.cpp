/*
 * Reads a compiled zone file into a sorted list of transition instants, the local time type in
 * force after each one, each type's UTC offset, and the POSIX rule from the file's footer. load
 * checks the name and reads the file under a size cap. parse checks the header counts and every
 * index against the bytes present. utcOffsetAt answers by binary search and uses the footer rule
 * past the last transition.
 */
#include "common/recordertime/TzDatabaseZone.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

namespace vordel::recordertime {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kMaxFileSize = 1 << 20;

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
        | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::int64_t bigEndian64(const std::uint8_t* p)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(bigEndian32(p)) << 32 | bigEndian32(p + 4));
}

// The counts of one TZif header, in file order.
struct Header {
    char version = 0;
    std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    // Bytes of the data block that follows, with transition times of `timeSize` bytes.
    std::uint64_t blockSize(std::size_t timeSize) const
    {
        // Sums the block in file order: times and their type indices, six-byte type records,
        // abbreviation bytes, leap records of a time plus 4 bytes, and the indicator bytes. Ten
        // transitions, three types and 12 characters in version 1 make 40 + 10 + 18 + 12 = 80.
        return std::uint64_t{timecnt} * timeSize + timecnt + std::uint64_t{typecnt} * 6 + charcnt
            + std::uint64_t{leapcnt} * (timeSize + 4) + isstdcnt + isutcnt;
    }
};

std::optional<Header> readHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize || !std::equal(bytes.begin(), bytes.begin() + 4, "TZif"))
        return std::nullopt;
    Header h;
    h.version = static_cast<char>(bytes[4]);
    const std::uint8_t* counts = bytes.data() + 20;
    h.isutcnt = bigEndian32(counts);
    h.isstdcnt = bigEndian32(counts + 4);
    h.leapcnt = bigEndian32(counts + 8);
    h.timecnt = bigEndian32(counts + 12);
    h.typecnt = bigEndian32(counts + 16);
    h.charcnt = bigEndian32(counts + 20);
    // At least one type is required, so m_typeOffsets.front() exists in every parsed zone. Each
    // indicator count must be zero or equal to typecnt.
    if (h.typecnt == 0 || (h.isutcnt != 0 && h.isutcnt != h.typecnt) || (h.isstdcnt != 0 && h.isstdcnt != h.typecnt))
        return std::nullopt;
    return h;
}

bool plainRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // An absolute name would replace directory in the / join, which is why a leading slash is
    // refused along with . and .. components.
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".")
            return false;
    return true;
}

} // namespace

std::optional<TzDatabaseZone> TzDatabaseZone::load(std::string_view name, const std::filesystem::path& directory)
{
    if (!plainRelativeName(name))
        return std::nullopt;
    std::ifstream in(directory / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::array<char, 4096> chunk;
    // The loop also runs for the final partial read, whose gcount is nonzero even though read
    // reports failure.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
        // Stops once more than 1 << 20 = 1048576 bytes have been read, so an oversized file is not
        // held in full.
        if (bytes.size() > kMaxFileSize)
            return std::nullopt;
    }
    return parse(bytes);
}

std::optional<TzDatabaseZone> TzDatabaseZone::parse(std::span<const std::uint8_t> bytes)
{
    auto header = readHeader(bytes);
    if (!header)
        return std::nullopt;
    std::size_t timeSize = 4;
    std::size_t at = kHeaderSize;
    if (header->version >= '2') {
        // Skip the 32-bit block; the second header and its 64-bit block follow.
        const std::uint64_t skip = header->blockSize(4);
        // Compared in 64 bits against the bytes that remain, so oversized counts fail instead of
        // overflowing the offset.
        if (skip > bytes.size() - at)
            return std::nullopt;
        at += static_cast<std::size_t>(skip);
        header = readHeader(bytes.subspan(at));
        if (!header)
            return std::nullopt;
        at += kHeaderSize;
        timeSize = 8;
    }
    if (header->blockSize(timeSize) > bytes.size() - at)
        return std::nullopt;

    TzDatabaseZone zone;
    const std::uint8_t* p = bytes.data() + at;
    for (std::uint32_t i = 0; i < header->timecnt; ++i, p += timeSize)
        zone.m_transitions.push_back(timeSize == 8 ? bigEndian64(p) : static_cast<std::int32_t>(bigEndian32(p)));
    for (std::uint32_t i = 0; i < header->timecnt; ++i, ++p) {
        // Each index is checked against typecnt, so utcOffsetAt can index m_typeOffsets directly.
        if (*p >= header->typecnt)
            return std::nullopt;
        zone.m_typeAfter.push_back(*p);
    }
    for (std::uint32_t i = 0; i < header->typecnt; ++i, p += 6)
        zone.m_typeOffsets.push_back(static_cast<std::int32_t>(bigEndian32(p)));
    if (!std::is_sorted(zone.m_transitions.begin(), zone.m_transitions.end()))
        return std::nullopt;
    at += static_cast<std::size_t>(header->blockSize(timeSize));

    // Version 2 and later end with "\n<TZ string>\n"; an empty string means none.
    if (timeSize == 8 && at < bytes.size() && bytes[at] == '\n') {
        const auto text = bytes.subspan(at + 1);
        const auto newline = std::find(text.begin(), text.end(), '\n');
        if (newline == text.end())
            return std::nullopt;
        const std::string footer(text.begin(), newline);
        // An empty footer leaves m_beyondLast empty, so times past the last transition keep that
        // transition's type.
        if (!footer.empty()) {
            zone.m_beyondLast = PosixTzRule::parse(footer);
            if (!zone.m_beyondLast)
                return std::nullopt;
        }
    }
    return zone;
}

std::int32_t TzDatabaseZone::utcOffsetAt(std::int64_t utcSeconds) const
{
    if (m_transitions.empty() || utcSeconds < m_transitions.front())
        return m_transitions.empty() && m_beyondLast ? m_beyondLast->utcOffsetAt(utcSeconds) : m_typeOffsets.front();
    if (utcSeconds >= m_transitions.back() && m_beyondLast)
        return m_beyondLast->utcOffsetAt(utcSeconds);
    const auto next = std::upper_bound(m_transitions.begin(), m_transitions.end(), utcSeconds);
    // upper_bound returns the first transition after the instant, so one less gives the last
    // transition at or before it. With transitions 100 and 200, an instant of 100 or 150 uses the
    // type of the first.
    return m_typeOffsets[m_typeAfter[static_cast<std::size_t>(next - m_transitions.begin()) - 1]];
}

} // namespace vordel::recordertime
