#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Longest thread name the kernel keeps (the 16-byte comm field, terminator included).
inline constexpr std::size_t kThreadNameMax = 15;

// Names the calling thread as `top -H`, `ps -L`, debuggers and /proc show it.
// A longer name is cut to kThreadNameMax bytes; an empty one is ignored.
void setCurrentThreadName(std::string_view name);

// The calling thread's name ("" when it cannot be read).
std::string currentThreadName();

// The names of every thread of this process, as /proc/self/task lists them.
std::vector<std::string> processThreadNames();

} // namespace platform
