#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vordel::wall {

// A site as the operator names it on the command line or as the wall
// remembers it: its number in the site list (1 = the first, as the launcher
// numbers its sections), or its address with an optional port.
struct SiteReference {
    int number = 0;                 // > 0: by number
    std::string address;            // otherwise: by address (host name, IPv4 or IPv6)
    std::optional<int> port;        // with the address: this port only

    static SiteReference byNumber(int number) { return {number, {}, std::nullopt}; }
    static SiteReference byAddress(std::string address, std::optional<int> port = std::nullopt)
    {
        return {0, std::move(address), port};
    }
    friend bool operator==(const SiteReference&, const SiteReference&) = default;
};

// "3" (a site number), "HOST", "HOST:PORT", "[IPv6]:PORT" or a bare IPv6
// address; nullopt for an empty text, a number below 1, a bad port or
// unbalanced brackets.
std::optional<SiteReference> parseSiteReference(std::string_view text);
// The reference as the operator would type it.
std::string formatSiteReference(const SiteReference& reference);

} // namespace vordel::wall
