#pragma once

#include "remotesetup/window/SetupDefaultRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vordel::remotesetup {

// How the connection panel reaches the recorder. DDNS exists in the panel's
// resources but is never entered.
enum class ConnectionMode : std::int32_t { Manual = 0, Ddns = 1 };

// The connection panel's values as the setup window keeps them (UTF-16, as typed).
struct ConnectionFields {
    std::u16string address;
    std::int32_t port = 50000;
    std::u16string user;
    std::u16string password;
    ConnectionMode mode = ConnectionMode::Manual;

    friend bool operator==(const ConnectionFields&, const ConnectionFields&) = default;
};

// The rules of the setup window's connection panel: limits, the port range,
// the administrator rule and how the panel is filled from the defaults file.
class ConnectionPanel {
public:
    static constexpr std::size_t kAddressLimit = 60;
    static constexpr std::size_t kPortDigits = 5;
    static constexpr std::size_t kUserLimit = 16;
    static constexpr std::size_t kPasswordEditLimit = 10;
    // What CONNECT and the password property take from a text.
    static constexpr std::size_t kPasswordLimit = 16;
    static constexpr std::int32_t kDefaultPort = 50000;
    static constexpr std::int32_t kHighestPort = 65530;
    static constexpr std::u16string_view kDefaultUser = u"admin";

    // 1..65530.
    static bool portInRange(std::int32_t port);
    // What the port edit keeps of a typed number: a negative one becomes 0,
    // one of 65531 or more becomes 65530.
    static std::int32_t clampPort(std::int64_t typed);
    // The edit's text read as a signed number: an optional '-' and decimal
    // digits; anything else (or nothing) reads as 0.
    static std::int64_t parsePort(std::u16string_view text);
    // Only the recorder's administrator may use the setup tool: the user ID,
    // as converted for the link, must be exactly "admin" or "ADMIN".
    static bool isAdministrator(std::string_view user);
    // Address, port in range and user ID: enough to start a session.
    static bool complete(const ConnectionFields& fields);
    // At most `limit` units of `text`.
    static std::u16string cut(std::u16string_view text, std::size_t limit);

    // Fills the panel from the window's fields: when the address or user ID
    // is empty or the port is out of range, the defaults file is read; from a
    // record, every missing value is taken from it (valid ones stay); without
    // one, the mode becomes MANUAL, the port 50000 and the user ID "admin".
    static ConnectionFields fill(ConnectionFields fields,
                                 const std::function<std::optional<SetupDefaultRecord>()>& readDefaults);
    // What a successful CONNECT stores: address, port and user ID, never the password.
    static SetupDefaultRecord defaultsOf(const ConnectionFields& fields);
};

} // namespace vordel::remotesetup
