#pragma once

#include "platform/Paths.h"

#include <filesystem>

namespace viewer {

// One view's own folder inside the event cache, so that the month files of
// views that search at the same time (in one process or in several) never
// overwrite or delete each other. It gets a fresh name, is readable by its
// owner only, and goes with everything in it when this object goes. When it
// cannot be made, path() is the cache folder itself.
class ViewEventFolder {
public:
    explicit ViewEventFolder(const std::filesystem::path& cache = platform::eventCacheDirectory());
    ~ViewEventFolder();
    ViewEventFolder(const ViewEventFolder&) = delete;
    ViewEventFolder& operator=(const ViewEventFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // False when the view falls back to the shared cache folder.
    bool ownFolder() const { return m_own; }

private:
    std::filesystem::path m_path;
    bool m_own = false;
};

} // namespace viewer
