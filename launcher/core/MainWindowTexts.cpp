/*
 * Builds the main window's user ID, address and version lines, and cuts the longer ones to fixed
 * lengths.
 */
#include "launcher/core/MainWindowTexts.h"

namespace vordel::launcher {
namespace {

constexpr std::size_t kAddressLineLimit = 23;
constexpr std::size_t kAddressLineKept = 20;
constexpr std::size_t kVersionLimit = 50;

} // namespace

std::u16string userIdLine(std::u16string_view userId)
{
    return u"ID : " + std::u16string(userId) + u" ";
}

std::u16string addressLine(std::u16string_view address)
{
    std::u16string line = u"IP : " + std::u16string(address) + u" ";
    // A 16-character address gives 5 + 16 + 1 = 22 characters and is kept whole; a 17-character
    // one gives 23 and is cut to 20 plus "...".
    if (line.size() >= kAddressLineLimit)
        line = line.substr(0, kAddressLineKept) + u"...";
    return line;
}

std::u16string versionLine(std::u16string_view fileVersion)
{
    return (u"Ver " + std::u16string(fileVersion)).substr(0, kVersionLimit);
}

} // namespace vordel::launcher
