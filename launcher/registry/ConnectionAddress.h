#pragma once

#include "launcher/registry/SiteRecord.h"

#include <optional>
#include <string>

namespace vordel::launcher {

// Which launcher this is: the customer variant (skin code "QKZT") reaches
// bare DDNS names through its DDNS service's domain.
enum class LauncherVariant { Standard, Customer };

// The domain suffix the customer variant appends to a bare DDNS name.
inline constexpr std::u16string_view kDdnsDomainSuffix = u".vddns.example";

// The highest port a host hands its control.
inline constexpr std::int32_t kHighestHostPort = 65530;

// The port as a host hands it to its control: decimal text for a port of
// 1 to 65530; nothing for any other, which leaves the site unusable (the
// tool opens unconnected).
std::optional<std::u16string> hostPortText(std::int32_t port);

// The chosen site as shown and the copy used for connecting.
struct ChosenSite {
    SiteRecord current;
    SiteRecord connection;
};

// Removes every blank from the site's address, then makes the connection
// copy; in the customer variant an address that is not empty and holds no
// full stop gets the DDNS domain suffix in the copy (cut to the address
// width). The current site keeps the bare name.
ChosenSite deriveConnection(SiteRecord site, LauncherVariant variant);

} // namespace vordel::launcher
