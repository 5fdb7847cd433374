/*
 * Builds the special site records and keeps their strings within the field widths, cutting by
 * UTF-16 units.
 */
#include "launcher/registry/SiteRecord.h"

namespace vordel::launcher {

SiteRecord SiteRecord::none()
{
    SiteRecord record;
    record.sizeMarker = 0;
    return record;
}

void SiteRecord::fitToWidths()
{
    // Each width counts a terminator, so the kept length is one unit less.
    address = cutToUnits(std::move(address), site::kAddressWidth - 1);
    location = cutToUnits(std::move(location), site::kLocationWidth - 1);
    ddnsMember = cutToUnits(std::move(ddnsMember), site::kDdnsMemberWidth - 1);
    ddnsName = cutToUnits(std::move(ddnsName), site::kDdnsNameWidth - 1);
    userId = cutToUnits(std::move(userId), site::kUserIdWidth - 1);
    password = cutToUnits(std::move(password), site::kPasswordWidth - 1);
}

std::u16string cutToUnits(std::u16string text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    std::size_t length = units;
    // Do not leave half of a surrogate pair at the end.
    if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    text.resize(length);
    return text;
}

} // namespace vordel::launcher
