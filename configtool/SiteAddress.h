#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vordel::configtool {

struct ParsedSite;

// Where and as whom to log in to one recorder.
struct SiteAddress {
    static constexpr std::int32_t kDefaultPort = 50000;
    static constexpr std::string_view kDefaultUser = "admin";

    std::string label;  // how results name the site ("DVR3 LOBBY", or host:port)
    std::string host;
    std::int32_t port = kDefaultPort;
    std::string user{kDefaultUser};
    std::optional<std::string> password;  // none: ask the password file or the environment

    // "host:port" (IPv6 hosts in brackets).
    std::string endpoint() const;

    // Parses "user[:password]@host[:port]" or "host[:port]" (user admin); an
    // IPv6 host goes in brackets. The error says what is wrong.
    static ParsedSite parse(std::string_view text);
};

struct ParsedSite {
    std::optional<SiteAddress> site;
    std::string error;
};

} // namespace vordel::configtool
