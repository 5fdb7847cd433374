/*
 * Names the calling thread through pthreads and reads the names of all threads from each comm file
 * under /proc/self/task.
 */
#include "platform/ThreadName.h"

#include <pthread.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

void setCurrentThreadName(std::string_view name)
{
    if (name.empty())
        return;
    // The name is cut to 15 bytes beforehand, because Linux refuses a longer name.
    const std::string cut(name.substr(0, kThreadNameMax));
    pthread_setname_np(pthread_self(), cut.c_str());
}

std::string currentThreadName()
{
    char name[kThreadNameMax + 1] = {};
    // The buffer holds 16 bytes: the name plus its terminator.
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        return {};
    return name;
}

std::vector<std::string> processThreadNames()
{
    std::vector<std::string> names;
    std::error_code error;
    // If /proc cannot be listed, the error overload leaves the loop empty and the result is an
    // empty list.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread that ended while we listed leaves no readable name.
        if (comm && std::getline(comm, name))
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace platform
