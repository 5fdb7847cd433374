#pragma once

#include <functional>
#include <string_view>

namespace vordel::remotesetup {

// Receives the setup control's short debug traces (the platform's debug
// output). Texts carry their own line ends where the recorder log expects them.
using SetupTraceSink = std::function<void(std::string_view)>;

// The default sink: writes the text to standard error.
void traceToStderr(std::string_view text);

} // namespace vordel::remotesetup
