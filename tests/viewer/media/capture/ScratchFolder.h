/*
 * ScratchFolder makes a fresh, uniquely named folder under the system temporary folder with
 * mkdtemp, and removes it with all its contents when destroyed. If creation fails the path stays
 * empty and nothing is removed. Copying is disabled, so only one object owns the folder and
 * deletes it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vordel::capture::test {

// A new empty folder under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vordel-capture-XXXXXX").string();
        // mkdtemp replaces the trailing six X characters in place, which is why the pattern is a
        // writable string.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // Removal errors are ignored, so a destructor never throws during cleanup.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace vordel::capture::test
