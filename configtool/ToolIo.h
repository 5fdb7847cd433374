#pragma once

#include <chrono>
#include <istream>
#include <ostream>

namespace vordel::configtool {

// Where a command writes and reads, and how long it waits for a recorder.
struct ToolIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool terminal = false;  // standard error is a terminal: draw progress bars
    std::chrono::milliseconds timeout{15000};
};

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // a recorder failed, or a diff found differences
inline constexpr int kExitBadInput = 2;   // bad arguments or a damaged document

} // namespace vordel::configtool
