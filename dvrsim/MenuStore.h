#pragma once

#include "dvrsim/MenuRules.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dvrsim {

// The recorder's menu sections, kept whole. With a state folder they are
// stored in "menu.bin" there (mode 0600: the user table holds passwords) as
// records of u32 section, u32 size, bytes; a missing or damaged file, or a
// section of the wrong size, falls back to the defaults. Thread-safe.
class MenuStore {
public:
    // Sections from `folder`/menu.bin over `defaults`; no folder: defaults only, nothing saved.
    MenuStore(SectionMap defaults, std::optional<std::filesystem::path> folder);

    // A copy of the section; nullopt for a number the recorder does not have.
    std::optional<std::vector<std::uint8_t>> section(std::uint32_t number) const;
    // Replaces a section whole and saves the file; false when the number or
    // size is wrong (nothing changes) or the file could not be written (the
    // section is kept in memory).
    bool commit(std::uint32_t number, std::span<const std::uint8_t> bytes);
    // True when the section was read from the state file (not a default).
    bool loadedFromFile(std::uint32_t number) const;

    // File form of the sections, and its parser (records of known sections
    // with the right size only).
    static std::string encode(const SectionMap& sections);
    static SectionMap decode(std::string_view bytes);

private:
    bool save() const;  // m_mutex held

    std::optional<std::filesystem::path> m_file;
    mutable std::mutex m_mutex;
    SectionMap m_sections;                  // guarded by m_mutex
    std::vector<std::uint32_t> m_fromFile;  // guarded by m_mutex
};

} // namespace dvrsim
