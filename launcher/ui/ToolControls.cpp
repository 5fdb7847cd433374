/*
 * Goes through kToolLibraries in order, registering each library that exists in the folder and
 * skipping the rest. It collects one "path: error" line for each present library that fails to
 * register.
 */
#include "launcher/ui/ToolControls.h"

#include <system_error>

namespace vordel::launcher {

std::vector<std::string> registerToolControls(platform::embedding::ControlRegistry& registry,
                                              const std::filesystem::path& folder)
{
    std::vector<std::string> problems;
    for (const char* name : kToolLibraries) {
        const std::filesystem::path library = folder / name;
        // The error_code overload does not throw, so a path that cannot be checked counts as not
        // installed.
        std::error_code missing;
        if (!std::filesystem::exists(library, missing))
            continue;
        std::string error;
        if (!registry.registerLibrary(library, &error))
            problems.push_back(library.string() + ": " + error);
    }
    return problems;
}

} // namespace vordel::launcher
