/*
 * Writes each trace unchanged to standard error and flushes it so it appears immediately.
 */
#include "remotesetup/session/SetupTrace.h"

#include <cstdio>

namespace vordel::remotesetup {

void traceToStderr(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace vordel::remotesetup
