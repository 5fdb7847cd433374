#include "viewer/search/ViewEventFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace viewer {

namespace fs = std::filesystem;

ViewEventFolder::ViewEventFolder(const fs::path& cache) : m_path(cache)
{
    std::error_code ignored;
    fs::create_directories(cache, ignored);
    std::string name = (cache / "view-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) {  // mode 0700, a name no one else holds
        m_path = name;
        m_own = true;
    }
}

ViewEventFolder::~ViewEventFolder()
{
    if (!m_own)
        return;
    std::error_code ignored;
    fs::remove_all(m_path, ignored);  // links inside are removed, never followed
}

} // namespace viewer
