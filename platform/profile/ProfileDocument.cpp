/*
 * Parses INI text into sections of raw lines and keeps each line verbatim, so text() writes back
 * everything that was not edited. Each section holds a case-insensitive map from key to line
 * position, and the document holds one from section name to position in m_sections. Every edit
 * that inserts or erases lines or sections rebuilds the affected map, because stored positions
 * shift.
 */
#include "platform/profile/ProfileDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Only spaces and tabs count as blanks when trimming; other whitespace stays part of names and
// values.
constexpr std::string_view kBlanks = " \t";

struct FileCloser {
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    // For "  a b \t" the first non-blank is at 2 and the last at 4, giving "a b"; an all-blank
    // line gives an empty view.
    return text.substr(first, last - first + 1);
}

bool isHeader(std::string_view line)
{
    const std::string_view trimmed = trim(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// The name in a "[name]" line; without a closing bracket, the rest of the line.
std::string_view headerName(std::string_view line)
{
    // The leading '[' is dropped before the search, so "[ Main ] ;x" gives "Main" and "[Main" also
    // gives "Main".
    std::string_view inner = trim(line).substr(1);
    return trim(inner.substr(0, inner.find(']')));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "key=value" line; nullopt for comments, blank lines
// and lines without '=' or without a key.
std::optional<Entry> parseEntry(std::string_view line)
{
    const std::string_view trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[')
        return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = trim(trimmed.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    return Entry{key, trim(trimmed.substr(equals + 1))};
}

std::string entryLine(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    return line;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool validSectionName(std::string_view section)
{
    // A ']' would cut the name short when the header is parsed back, and a line break would split
    // the line.
    return !trim(section).empty() && section.find(']') == std::string_view::npos && !hasLineBreak(section);
}

bool validKey(std::string_view key)
{
    const std::string_view trimmed = trim(key);
    // A key starting with ';' or '[' would read back as a comment or a header, and a key holding
    // '=' would split at the wrong place.
    return !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '['
           && key.find('=') == std::string_view::npos && !hasLineBreak(key);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::size_t ProfileDocument::NoCaseHash::operator()(std::string_view text) const
{
    // Hashes the lower-cased bytes so that names differing only in ASCII case hash alike, as
    // NoCaseEqual requires of the map.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(lowerAscii(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool ProfileDocument::NoCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

ProfileDocument ProfileDocument::fromText(std::string_view text)
{
    ProfileDocument document;
    std::size_t start = 0;
    // Each header line opens a new section. Any other line goes to the last section, which is the
    // preamble m_sections[0] before any header, so back() never meets an empty vector.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (isHeader(line))
            document.m_sections.push_back(Section{std::string(line), {}, {}});
        else
            document.m_sections.back().lines.emplace_back(line);
        // A final '\n' ends the loop without adding an empty line, so "a\n" and "a" both give one
        // line.
        start = end + 1;
    }
    for (Section& section : document.m_sections)
        indexKeys(section);
    document.indexSections();
    return document;
}

std::optional<ProfileDocument> ProfileDocument::load(const fs::path& file)
{
    const FileCloser fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.fd < 0)
        return errno == ENOENT ? std::optional(ProfileDocument{}) : std::nullopt;
    std::string text;
    char chunk[65536];
    ssize_t got;
    // A read interrupted by a signal is retried. Any other error leaves got negative and fails the
    // load, so a partial file is never parsed.
    while ((got = ::read(fd.fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (got < 0)
        return std::nullopt;
    return fromText(text);
}

void ProfileDocument::indexKeys(Section& section)
{
    section.keys.clear();
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        if (const std::optional<Entry> entry = parseEntry(section.lines[i]))
            section.keys.try_emplace(std::string(entry->key), i);
    }
}

void ProfileDocument::indexSections()
{
    m_sectionIndex.clear();
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        m_sectionIndex.try_emplace(std::string(headerName(m_sections[i].header)), i);
}

const ProfileDocument::Section* ProfileDocument::findSection(std::string_view name) const
{
    const auto found = m_sectionIndex.find(trim(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

ProfileDocument::Section* ProfileDocument::findSection(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::optional<std::string_view> ProfileDocument::value(std::string_view section, std::string_view key) const
{
    const Section* found = findSection(section);
    if (found == nullptr)
        return std::nullopt;
    const auto line = found->keys.find(trim(key));
    if (line == found->keys.end())
        return std::nullopt;
    // The index only holds lines that parseEntry accepted, so this dereference always finds an
    // entry.
    return parseEntry(found->lines[line->second])->value;
}

bool ProfileDocument::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::vector<std::string_view> ProfileDocument::sectionNames() const
{
    std::vector<std::string_view> names;
    // m_sections always keeps the preamble, because removeSection only erases indexed sections,
    // which start at 1, so size() - 1 does not wrap.
    names.reserve(m_sections.size() - 1);
    for (std::size_t i = 1; i < m_sections.size(); ++i)
        names.push_back(headerName(m_sections[i].header));
    return names;
}

std::string ProfileDocument::readString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                        std::size_t bufferSize) const
{
    if (bufferSize == 0)
        return {};
    std::optional<std::string_view> result = value(section, key);
    if (!result) {
        // Only trailing spaces are dropped from the default, not tabs, and an all-space default
        // becomes empty. A value that was found was already trimmed by parseEntry.
        const std::size_t last = defaultValue.find_last_not_of(' ');
        result = last == std::string_view::npos ? std::string_view() : defaultValue.substr(0, last + 1);
    }
    return std::string(result->substr(0, bufferSize - 1));
}

int ProfileDocument::readInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::optional<std::string_view> text = value(section, key);
    if (!text || text->empty())
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    // Worked examples: "-12abc" gives -12, "+" or "x7" gives 0, and "99999999999" clamps to
    // INT_MAX.
    if ((*text)[0] == '+' || (*text)[0] == '-') {
        negative = (*text)[0] == '-';
        ++i;
    }
    long long number = 0;
    for (; i < text->size() && (*text)[i] >= '0' && (*text)[i] <= '9'; ++i)
        number = std::min<long long>(number * 10 + ((*text)[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        number = -number;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

bool ProfileDocument::readStruct(std::string_view section, std::string_view key, std::span<std::byte> out) const
{
    const std::optional<std::string_view> text = value(section, key);
    // The value needs two hex digits per byte plus two for the checksum, so a 3-byte struct needs
    // exactly 8 characters.
    if (!text || text->size() != 2 * out.size() + 2)
        return false;
    std::vector<std::byte> bytes(out.size() + 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit((*text)[2 * i]);
        const int low = hexDigit((*text)[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::byte>(high * 16 + low);
        if (i < out.size())
            sum += static_cast<unsigned>(high * 16 + low);
    }
    // Only the low 8 bits are compared: bytes 0xFF and 0x02 sum to 0x101, so they need the
    // checksum byte 01.
    if (static_cast<std::byte>(sum & 0xFF) != bytes.back())
        return false;
    std::copy_n(bytes.begin(), out.size(), out.begin());
    return true;
}

bool ProfileDocument::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // Names are checked before anything is touched, so a refused write leaves the document
    // unchanged.
    if (!validSectionName(section) || !validKey(key) || hasLineBreak(value))
        return false;
    Section* found = findSection(section);
    if (found == nullptr) {
        // Keep a blank line between the last section and the new one.
        const Section& last = m_sections.back();
        // When the document holds only an empty preamble, lastLine is empty and no blank line is
        // added.
        const std::string_view lastLine = last.lines.empty() ? std::string_view(last.header) : last.lines.back();
        if (!trim(lastLine).empty())
            m_sections.back().lines.emplace_back();
        std::string header = "[";
        header.append(trim(section)).append("]");
        m_sections.push_back(Section{std::move(header), {}, {}});
        // The new section is last, so no other position shifts and only its own index entry is
        // needed.
        m_sectionIndex.try_emplace(std::string(trim(section)), m_sections.size() - 1);
        found = &m_sections.back();
    }
    const auto existing = found->keys.find(trim(key));
    if (existing != found->keys.end()) {
        std::string& line = found->lines[existing->second];
        // The key keeps its spelling from the file, so writing "NAME" over "name = x" gives
        // "name=new", and the blanks around '=' are dropped.
        line = entryLine(parseEntry(line)->key, value);
        return true;
    }
    // A new key goes after the section's last non-blank line.
    auto lastFilled = std::find_if(found->lines.rbegin(), found->lines.rend(),
                                   [](const std::string& line) { return !trim(line).empty(); });
    // base() of the reverse iterator points just after the last non-blank line, so trailing blank
    // lines stay after the new key. In a section holding only blanks, the key goes first.
    found->lines.insert(lastFilled.base(), entryLine(trim(key), value));
    indexKeys(*found);
    return true;
}

bool ProfileDocument::writeStruct(std::string_view section, std::string_view key, std::span<const std::byte> data)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * data.size() + 2);
    unsigned sum = 0;
    auto append = [&](unsigned byte) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    };
    for (const std::byte b : data) {
        append(std::to_integer<unsigned>(b));
        sum += std::to_integer<unsigned>(b);
    }
    // The checksum is the low byte of the sum: the data 0xFF 0x02 is written as "FF0201".
    append(sum & 0xFF);
    return writeString(section, key, text);
}

bool ProfileDocument::removeKey(std::string_view section, std::string_view key)
{
    Section* found = findSection(section);
    if (found == nullptr)
        return false;
    const auto line = found->keys.find(trim(key));
    if (line == found->keys.end())
        return false;
    // Only the first, indexed line of the key is erased; after reindexing, a later duplicate
    // becomes the one that matches.
    found->lines.erase(found->lines.begin() + static_cast<std::ptrdiff_t>(line->second));
    indexKeys(*found);
    return true;
}

bool ProfileDocument::removeSection(std::string_view section)
{
    const auto found = m_sectionIndex.find(trim(section));
    if (found == m_sectionIndex.end())
        return false;
    // As with keys, erasing the first of two sections with the same name lets the second one match
    // after indexSections.
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(found->second));
    indexSections();
    return true;
}

std::string ProfileDocument::text() const
{
    std::string out;
    for (const Section& section : m_sections) {
        // The preamble's empty header writes no line of its own.
        if (!section.header.empty())
            out.append(section.header).append("\r\n");
        for (const std::string& line : section.lines)
            out.append(line).append("\r\n");
    }
    return out;
}

bool ProfileDocument::save(const fs::path& file, FilePrivacy privacy) const
{
    return writeFileReplacing(file, text(), privacy);
}

} // namespace platform
