/*
 * Parses site text from the command line into a SiteAddress and renders its "host:port" form.
 * parse fills user and password only when an '@' is present, otherwise keeping the defaults, and
 * sets the label to the endpoint last.
 */
#include "configtool/SiteAddress.h"

#include <charconv>

namespace vordel::configtool {

std::string SiteAddress::endpoint() const
{
    // Any colon in the host marks an IPv6 literal: host "::1" with port 8000 gives "[::1]:8000".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

ParsedSite SiteAddress::parse(std::string_view text)
{
    SiteAddress site;
    std::string_view hostPart = text;
    // The last '@' splits login from host, so a password may contain '@': "admin:p@ss@dvr" gives
    // password "p@ss" and host "dvr".
    if (const std::size_t at = text.rfind('@'); at != std::string_view::npos) {
        const std::string_view login = text.substr(0, at);
        hostPart = text.substr(at + 1);
        // Only the first colon splits user from password, so a password may contain colons;
        // without a colon the password stays unset.
        const std::size_t colon = login.find(':');
        site.user = std::string(login.substr(0, colon));
        if (colon != std::string_view::npos)
            site.password = std::string(login.substr(colon + 1));
        if (site.user.empty())
            return {std::nullopt, "no user name before '@' in \"" + std::string(hostPart) + "\""};
    }
    std::string_view portText;
    // Bracketed host: "[::1]:8000" gives host "::1" and port text "8000", while "[::1]" alone
    // keeps the default port.
    if (!hostPart.empty() && hostPart.front() == '[') {
        const std::size_t close = hostPart.find(']');
        if (close == std::string_view::npos)
            return {std::nullopt, "unclosed '[' in \"" + std::string(hostPart) + "\""};
        site.host = std::string(hostPart.substr(1, close - 1));
        const std::string_view rest = hostPart.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return {std::nullopt, "unexpected text after ']' in \"" + std::string(hostPart) + "\""};
        if (!rest.empty())
            portText = rest.substr(1);
        else
            portText = {};
        if (!rest.empty() && portText.empty())
            return {std::nullopt, "no port after ':' in \"" + std::string(hostPart) + "\""};
    } else {
        const std::size_t colon = hostPart.find(':');
        // Two or more colons without brackets are refused, since the port could not be told apart
        // from the address.
        if (colon != std::string_view::npos && hostPart.find(':', colon + 1) != std::string_view::npos)
            return {std::nullopt, "an IPv6 address goes in brackets: [" + std::string(hostPart) + "]"};
        site.host = std::string(hostPart.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = hostPart.substr(colon + 1);
            if (portText.empty())
                return {std::nullopt, "no port after ':' in \"" + std::string(hostPart) + "\""};
        }
    }
    if (site.host.empty())
        return {std::nullopt, "no recorder address in \"" + std::string(hostPart) + "\""};
    // from_chars must consume the whole text and the value must be 1..65535, so "80x", "0" and
    // "70000" all fail.
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return {std::nullopt, "port \"" + std::string(portText) + "\" is not a number 1..65535"};
        site.port = port;
    }
    site.label = site.endpoint();
    return {std::move(site), {}};
}

} // namespace vordel::configtool
