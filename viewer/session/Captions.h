#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace viewer {

// The viewer's caption file "LangVordelZAZClient.inf": every visible text is
// its own key, so a missing file, section or key shows the English text.
class Captions {
public:
    static constexpr const char* kFileName = "LangVordelZAZClient.inf";
    static constexpr std::size_t kBufferSize = 260;  // captions are cut to 259 bytes

    // No caption file: every lookup gives its key.
    Captions() = default;
    explicit Captions(std::filesystem::path file) : m_file(std::move(file)) {}

    // The caption file beside the library (or program) that holds this code.
    static std::filesystem::path besideViewerLibrary();

    // The caption of `key` in `section`, else `key`; cut to 259 bytes. The
    // file is read at each lookup, so an edited file shows at once.
    std::string lookup(std::string_view section, std::string_view key) const;

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace viewer
