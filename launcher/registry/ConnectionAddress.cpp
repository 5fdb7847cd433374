/*
 * Checks whether a site's port can be handed to a host, and derives the connection copy of a
 * chosen site.
 */
#include "launcher/registry/ConnectionAddress.h"

#include <algorithm>

namespace vordel::launcher {

std::optional<std::u16string> hostPortText(std::int32_t port)
{
    if (port < 1 || port > kHighestHostPort)
        return std::nullopt;
    const std::string digits = std::to_string(port);
    return std::u16string(digits.begin(), digits.end());
}

ChosenSite deriveConnection(SiteRecord site, LauncherVariant variant)
{
    std::erase(site.address, u' ');
    // Both copies get the blank-free address; only the connection copy is changed below.
    ChosenSite chosen{site, site};
    std::u16string& address = chosen.connection.address;
    if (variant == LauncherVariant::Customer && !address.empty()
        && address.find(u'.') == std::u16string::npos) {
        // For example, "shop1" becomes "shop1.vddns.example", while a name with a full stop, such
        // as an IP address, is left as it is.
        address = cutToUnits(address + std::u16string(kDdnsDomainSuffix), site::kAddressWidth - 1);
    }
    return chosen;
}

} // namespace vordel::launcher
