#pragma once

#include "platform/Paths.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// An INI (private profile) file held in memory: parsed once, with a
// case-insensitive hashed index of sections and keys, so that reading many
// keys costs one parse plus one lookup each. Edits keep every other line as
// it was. Text is bytes in the configured multibyte code page; section and
// key names match without regard to ASCII case.
//
// Lines: "[name]" starts a section (blanks around the name ignored);
// "key=value" is an entry (blanks and tabs around key and value ignored);
// other lines (comments, blanks) are kept but never match. When a section or
// key appears twice the first one counts.
class ProfileDocument {
public:
    ProfileDocument() = default;

    // Parses `text`; lines may end with CRLF or LF.
    static ProfileDocument fromText(std::string_view text);
    // Reads `file`: an empty document when it does not exist, nullopt when it
    // exists but cannot be read.
    static std::optional<ProfileDocument> load(const std::filesystem::path& file);

    // The trimmed value of `key` in `section`, nullopt when either is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // The names of all sections in file order, duplicates included.
    std::vector<std::string_view> sectionNames() const;

    // GetPrivateProfileString: the value, else `defaultValue` without its
    // trailing blanks, cut to `bufferSize` - 1 bytes (empty for size 0).
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue,
                           std::size_t bufferSize) const;
    // GetPrivateProfileInt: the value's leading decimal number (optional sign,
    // 0 when there is none, clamped to int), `defaultValue` when the key is
    // missing or its value empty.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // GetPrivateProfileStruct: fills `out` from a value of exactly
    // 2 * out.size() + 2 hex digits whose last byte is the sum of the others
    // modulo 256; false, and `out` untouched, otherwise.
    bool readStruct(std::string_view section, std::string_view key, std::span<std::byte> out) const;

    // Sets key=value, adding the section at the end and the key at the end of
    // its section when missing. False (nothing changed) for an empty section
    // or key, a section holding ']', a key holding '=' or starting with '[' or
    // ';', or a line break in any of the three.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // WritePrivateProfileStruct: the bytes as upper-case hex plus the checksum byte.
    bool writeStruct(std::string_view section, std::string_view key, std::span<const std::byte> data);
    // Removes the key's line; false when it was not there.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes the section's header and all its lines; false when it was not there.
    bool removeSection(std::string_view section);

    // The whole document, every line ending with CRLF.
    std::string text() const;
    // Replaces `file` with text() (see writeFileReplacing).
    bool save(const std::filesystem::path& file, FilePrivacy privacy = FilePrivacy::Normal) const;

private:
    struct NoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Index = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;

    struct Section {
        std::string header;              // the "[name]" line as it was; empty for the lines before any section
        std::vector<std::string> lines;  // the lines after the header, up to the next one
        Index keys;                      // key -> its line in `lines`
    };

    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    static void indexKeys(Section& section);
    void indexSections();

    std::vector<Section> m_sections{Section{}};  // [0] holds the lines before the first section
    Index m_sectionIndex;                        // section name -> index in m_sections
};

} // namespace platform
