#include "launcher/registry/ConnectionAddress.h"

#include <algorithm>

namespace vordel::launcher {

ChosenSite deriveConnection(SiteRecord site, LauncherVariant variant)
{
    std::erase(site.address, u' ');
    ChosenSite chosen{site, site};
    std::u16string& address = chosen.connection.address;
    if (variant == LauncherVariant::Customer && !address.empty()
        && address.find(u'.') == std::u16string::npos) {
        address = cutToUnits(address + std::u16string(kDdnsDomainSuffix), site::kAddressWidth - 1);
    }
    return chosen;
}

} // namespace vordel::launcher
