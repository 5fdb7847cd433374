#include "launcher/core/ToolHosts.h"

#include <algorithm>

namespace vordel::launcher {

const HostSpec& hostSpec(HostType type)
{
    return *std::ranges::find(kHostSpecs, type, &HostSpec::type);
}

} // namespace vordel::launcher
