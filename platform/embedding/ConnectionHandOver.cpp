/*
 * Passes the connection to a control: four properties set in a fixed order, then SetAddr.
 */
#include "platform/embedding/ConnectionHandOver.h"

#include <utility>

namespace platform::embedding {

std::optional<int> handOverConnection(EmbeddedControl& control, const ConnectionProperties& properties)
{
    // The array fixes the order in which the properties are set.
    const std::pair<int, DispValue> values[] = {
        {kDispUrlOrIp, properties.address},
        {kDispPortNumber, properties.port},
        {kDispUserId, properties.userId},
        {kDispUserPwd, properties.password},
    };
    for (const auto& [dispId, value] : values) {
        if (!control.setProperty(dispId, value))
            return dispId;
    }
    // The result of the call is ignored.
    control.invoke(kDispSetAddr);
    return std::nullopt;
}

} // namespace platform::embedding
