/*
 * Turns the site editor's raw field texts into a checked site record. It also supplies the port
 * parsing, port clamping, default port, variant choice and list-row texts that the editor and the
 * site list use. A failed check comes back as a Caption, which the caller can look up in the
 * profile file.
 */
#include "launcher/core/SiteEditRules.h"

#include "launcher/registry/SiteRegistry.h"
#include "skins/SkinApi.h"

#include <charconv>
#include <string>

namespace vordel::launcher {
namespace {

// The editor reads its fields into buffers of this many characters (terminator included).
constexpr std::size_t kAddressRead = 60;
constexpr std::size_t kTextRead = 30;

// Widens each byte to one UTF-16 unit; here it is only given the digits that std::to_string
// produces.
std::u16string ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::int32_t portOf(std::u16string_view text)
{
    std::string digits;
    // Only the leading ASCII units are kept. from_chars then reads the leading decimal digits and
    // ignores the rest: "80x" gives 80, while "x80", "" or a value too large for int32 give 0.
    for (const char16_t c : text) {
        if (c > 0x7F)
            break;
        digits += static_cast<char>(c);
    }
    std::int32_t port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return error == std::errc{} ? port : 0;
}

std::variant<SiteRecord, Caption> siteFromFields(const SiteEditFields& fields)
{
    SiteRecord record;
    record.type = static_cast<std::uint8_t>(SiteRecord::Type::Address);
    record.address = cutToUnits(fields.address, kAddressRead - 1);
    record.port = portOf(fields.port);
    record.location = cutToUnits(fields.location, kTextRead - 1);
    record.userId = cutToUnits(fields.userId, kTextRead - 1);
    record.password = cutToUnits(fields.password, kTextRead - 1);
    // The checks run on the values after cutting, in this order. The port check also rejects the 0
    // that portOf returns for unreadable text.
    if (record.address.empty())
        return captions::kAddressEmpty;
    if (record.port < 1 || record.port > kHighestPort)
        return captions::kInvalidPort;
    if (record.userId.empty())
        return captions::kUserIdEmpty;
    return record;
}

std::u16string clampPortText(std::u16string_view text)
{
    return portOf(text) > kHighestPort ? ascii(std::to_string(kHighestPort)) : std::u16string(text);
}

std::int32_t defaultNewSitePort(LauncherVariant variant)
{
    return variant == LauncherVariant::Customer ? 5000 : SiteRegistry::kDefaultPort;
}

LauncherVariant variantForSkinCode(std::uint32_t skinCode)
{
    return skinCode == SMAPI_SKIN_CODE_QKZT ? LauncherVariant::Customer : LauncherVariant::Standard;
}

std::array<std::u16string, 5> siteRowTexts(const SiteRecord& site)
{
    return {site.address, site.location, ascii(std::to_string(site.port)), site.isDdns() ? u"DDNS" : u"IP",
            site.userId};
}

} // namespace vordel::launcher
