/*
 * Reads the site file through the profile reader into one SiteEntry per DVR section that holds an
 * address. Each text value is read into a buffer of fixed size and then shortened to a character
 * width in the system code page, so the entries match what the launcher's own reader would hold;
 * the directory keeps them in section order.
 */
#include "configtool/ProfileSiteDirectory.h"

#include "platform/CodePage.h"
#include "platform/profile/ProfileDocument.h"

#include <algorithm>

#include <system_error>

namespace vordel::configtool {
namespace {

constexpr const char* kSetupSection = "SETUP_INFO";
constexpr const char* kNumberKey = "NUMBER";
constexpr const char* kSitePrefix = "DVR";
constexpr int kDefaultPort = 50000;
// Buffer sizes of the launcher's reader (values are cut to them).
constexpr std::size_t kAddressBuffer = 64;
constexpr std::size_t kAddressWidth = 59;
constexpr std::size_t kLocationBuffer = 128;
constexpr std::size_t kLocationWidth = 30;
constexpr std::size_t kFieldBuffer = 30;

// Cuts a text of the system code page to `width` characters.
std::string cutToCharacters(const std::string& text, std::size_t width)
{
    // Counting after conversion to UTF-16 keeps a multi-byte character of the code page whole: a
    // 40-byte location of 20 double-byte characters counts as 20 and stays within a width of 30.
    std::u16string wide = platform::CodePage::system().toUtf16(text);
    if (wide.size() <= width)
        return text;
    wide.resize(width);
    return platform::CodePage::system().fromUtf16(wide);
}

} // namespace

std::unique_ptr<ProfileSiteDirectory> ProfileSiteDirectory::load(const std::filesystem::path& file, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "no site file " + file.string();
        return nullptr;
    }
    const std::optional<platform::ProfileDocument> document = platform::ProfileDocument::load(file);
    if (!document) {
        error = "cannot read the site file " + file.string();
        return nullptr;
    }
    auto directory = std::unique_ptr<ProfileSiteDirectory>(new ProfileSiteDirectory());
    const int number = document->readInt(kSetupSection, kNumberKey, 0);
    // NUMBER is one more than the site count, so i runs from 1 to NUMBER-1: NUMBER 4 reads DVR1 to
    // DVR3, and a NUMBER of 0 or 1 gives an empty directory.
    for (int i = 1; i < number; ++i) {
        const std::string section = kSitePrefix + std::to_string(i);
        SiteEntry entry;
        entry.number = i;
        entry.address = document->readString(section, "IP", "", kAddressBuffer);
        if (entry.address.empty())
            continue;
        // The cut comes before the blanks are erased, so blanks count toward the 59 characters.
        entry.address = cutToCharacters(entry.address, kAddressWidth);
        // The launcher connects to the address without its blanks.
        std::erase(entry.address, ' ');
        entry.location = cutToCharacters(document->readString(section, "LOCATION", "", kLocationBuffer),
                                         kLocationWidth);
        entry.port = document->readInt(section, "PORT", kDefaultPort);
        entry.user = document->readString(section, "ID", "", kFieldBuffer);
        entry.password = document->readString(section, "PWD", "", kFieldBuffer);
        directory->m_sites.push_back(std::move(entry));
    }
    return directory;
}

} // namespace vordel::configtool
