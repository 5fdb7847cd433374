/*
 * Finds a host type's entry in kHostSpecs, which lists each of the six HostType values.
 */
#include "launcher/core/ToolHosts.h"

#include <algorithm>

namespace vordel::launcher {

const HostDescription& hostDescription(HostType type)
{
    return *std::ranges::find(kHostSpecs, type, &HostDescription::type);
}

} // namespace vordel::launcher
