#pragma once

#include "configtool/ToolIo.h"

namespace vordel::configtool {

// The vordel-config program: parses the arguments (without touching the
// process's own streams), runs one command and returns its exit status.
int runCommandLine(int argc, const char* const* argv, ToolIo& io);

} // namespace vordel::configtool
