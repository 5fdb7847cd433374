/*
 * Parses and formats the text forms of a site reference. A bare number picks a site by number.
 * Anything else is an address with an optional port, and an IPv6 address is bracketed when a port
 * follows.
 */
#include "wall/core/SiteReference.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vordel::wall {
namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<int> numberIn(std::string_view text, int lowest, int highest)
{
    // More than nine digits are refused before conversion, so from_chars always fits the value in
    // an int. Leading zeros pass, so 0080 reads as 80.
    if (!allDigits(text) || text.size() > 9)
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<SiteReference> withPort(std::string_view address, std::string_view port)
{
    const auto number = numberIn(port, 1, 65535);
    if (address.empty() || !number)
        return std::nullopt;
    return SiteReference::byAddress(std::string(address), number);
}

} // namespace

std::optional<SiteReference> parseSiteReference(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // All-digit text is always a site number, never an address. Zero is refused because numbers
    // start at 1.
    if (allDigits(text)) {
        const auto number = numberIn(text, 1, 1'000'000'000);
        return number ? std::optional(SiteReference::byNumber(*number)) : std::nullopt;
    }
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        // An unclosed bracket and empty brackets such as [] are refused.
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        const std::string_view address = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (rest.empty())
            return SiteReference::byAddress(std::string(address));
        // Example: [::1]:554 gives address ::1 and port 554, [::1] gives ::1 with no port, and
        // [::1]x is refused.
        if (rest.front() != ':')
            return std::nullopt;
        return withPort(address, rest.substr(1));
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return SiteReference::byAddress(std::string(text));
    // Example: fe80::1 is kept whole as the address, while host:8000 splits into host and port
    // 8000.
    if (text.find(':', colon + 1) != std::string_view::npos)
        return SiteReference::byAddress(std::string(text));  // a bare IPv6 address
    // The port must be 1 to 65535 and the host non-empty, so :80 and host:0 both fail.
    return withPort(text.substr(0, colon), text.substr(colon + 1));
}

std::string formatSiteReference(const SiteReference& reference)
{
    // A positive number takes precedence over any address, matching the all-digit form of the
    // parse.
    if (reference.number > 0)
        return std::to_string(reference.number);
    if (!reference.port)
        return reference.address;
    // Any colon in the address calls for brackets before the port, so parseSiteReference splits
    // the address and the port apart again.
    const bool ipv6 = reference.address.find(':') != std::string::npos;
    return (ipv6 ? "[" + reference.address + "]" : reference.address) + ":" + std::to_string(*reference.port);
}

} // namespace vordel::wall
