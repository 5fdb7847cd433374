/*
 * Static rules for the connection panel: parsing the port and checking its range, the
 * administrator check, and filling empty fields from the defaults file.
 */
#include "remotesetup/window/ConnectionPanel.h"

#include <algorithm>

namespace vordel::remotesetup {

bool ConnectionPanel::portInRange(std::int32_t port)
{
    return port >= 1 && port <= kHighestPort;
}

std::int32_t ConnectionPanel::clampPort(std::int64_t typed)
{
    // Clamps in 64 bits, so typed values above the 32-bit range still clamp correctly, e.g. 70000
    // to 65530 and -3 to 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(typed, 0, kHighestPort));
}

std::int64_t ConnectionPanel::parsePort(std::u16string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == u'-') {
        negative = true;
        text.remove_prefix(1);
    }
    // More digits than a port can have only need to stay above the range.
    constexpr std::int64_t kCeiling = 1'000'000'000;
    // A lone "-" also reads as 0.
    if (text.empty())
        return 0;
    std::int64_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            return 0;
        // Capping each step keeps the value bounded however many digits come; twelve digits give 1
        // 000 000 000.
        value = std::min(value * 10 + (unit - u'0'), kCeiling);
    }
    return negative ? -value : value;
}

bool ConnectionPanel::isAdministrator(std::string_view user)
{
    // Case must match exactly, so "Admin" is rejected.
    return user == "admin" || user == "ADMIN";
}

bool ConnectionPanel::complete(const ConnectionFields& fields)
{
    // The password is not required.
    return !fields.address.empty() && portInRange(fields.port) && !fields.user.empty();
}

std::u16string ConnectionPanel::cut(std::u16string_view text, std::size_t limit)
{
    return std::u16string(text.substr(0, limit));
}

ConnectionFields ConnectionPanel::fill(ConnectionFields fields,
                                       const std::function<std::optional<SetupDefaultRecord>()>& readDefaults)
{
    // Complete fields are returned as they are and the defaults file is not read.
    if (complete(fields))
        return fields;
    // An empty reader counts as no record.
    const std::optional<SetupDefaultRecord> stored = readDefaults ? readDefaults() : std::nullopt;
    if (!stored) {
        // Without a record, the address and password are kept as they are.
        fields.mode = ConnectionMode::Manual;
        fields.port = kDefaultPort;
        fields.user = std::u16string(kDefaultUser);
        return fields;
    }
    if (fields.address.empty())
        fields.address = cut(stored->address, kAddressLimit);
    // The stored port replaces the field's port only when the field's port is out of range.
    if (!portInRange(fields.port))
        fields.port = stored->port;
    if (fields.user.empty())
        fields.user = cut(stored->user, kUserLimit);
    return fields;
}

SetupDefaultRecord ConnectionPanel::defaultsOf(const ConnectionFields& fields)
{
    return SetupDefaultRecord{fields.address, fields.port, fields.user};
}

} // namespace vordel::remotesetup
