#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::test {

// Threads of this process, leaving out Qt's pooled helper threads (which
// image conversions start and which end by themselves after a while).
inline int threadsOfThisProcess()
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name == "Thread (pooled)" ? 0 : 1;
    }
    return count;
}

} // namespace platform::test
