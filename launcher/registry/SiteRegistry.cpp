/*
 * Reads and writes the site list, an INI-style file made of a SETUP_INFO section and one DVR<n>
 * section per site. Its NUMBER key is one more than the site count. loadAll reads every numbered
 * site that has an address, and readFirst reads only DVR1. saveAll writes the whole list through
 * format, renumbering the sites from 1. Values pass through the given code page in both directions
 * and are cut first to the reader's buffer sizes, then to the record's field widths.
 */
#include "launcher/registry/SiteRegistry.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/profile/ProfileDocument.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace vordel::launcher {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSetupSection = "SETUP_INFO";
constexpr std::string_view kNumberKey = "NUMBER";
constexpr std::string_view kSitePrefix = "DVR";

// Buffer sizes of the reader, in characters with the terminator.
constexpr std::size_t kAddressBuffer = 64;
constexpr std::size_t kLocationBuffer = 128;
constexpr std::size_t kFieldBuffer = 30;

// Reads keys of one section, decoding values from the code page.
class SectionReader {
public:
    // The reader holds references, so the document and the code page must outlive it.
    SectionReader(const platform::ProfileDocument& document, std::string section, const platform::CodePage& codePage)
        : m_document(document), m_section(std::move(section)), m_codePage(codePage)
    {
    }

    // The value cut to `buffer` - 1 characters; `fallback` when missing.
    std::u16string text(std::string_view key, std::size_t buffer, std::u16string_view fallback = {}) const
    {
        // A missing key gives the fallback, but a key that is present with an empty value gives
        // empty text.
        const std::optional<std::string_view> value = m_document.value(m_section, key);
        std::u16string result = value ? m_codePage.toUtf16(*value) : std::u16string(fallback);
        return cutToUnits(std::move(result), buffer - 1);
    }
    int number(std::string_view key, int fallback) const { return m_document.readInt(m_section, key, fallback); }

private:
    const platform::ProfileDocument& m_document;
    std::string m_section;
    const platform::CodePage& m_codePage;
};

std::string siteSection(int index)
{
    return std::string(kSitePrefix) + std::to_string(index);
}

// The site number of a section named DVR<n> (any case, n written without
// sign or leading zeros), else 0.
int siteNumberOf(std::string_view section)
{
    // The name must be longer than the prefix, so "DVR" alone is not a site; this also keeps
    // digits.front() below from reading an empty view.
    if (section.size() <= kSitePrefix.size())
        return 0;
    for (std::size_t i = 0; i < kSitePrefix.size(); ++i) {
        // Clearing bit 0x20 maps lower-case ASCII letters to upper case, so "dvr1" and "Dvr1"
        // match as well as "DVR1".
        if ((section[i] & ~0x20) != kSitePrefix[i])
            return 0;
    }
    const std::string_view digits = section.substr(kSitePrefix.size());
    // A leading zero or a sign is refused, so "DVR01" cannot name site 1 alongside "DVR1".
    if (digits.front() < '1' || digits.front() > '9')
        return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be digits: "DVR2x" gives 0, as does a number too large for int.
    return error == std::errc{} && end == digits.data() + digits.size() ? number : 0;
}

// The site numbers 1 .. count present in the document, ascending. Walking the
// sections instead of 1 .. NUMBER keeps a hand-edited huge NUMBER from
// stalling the reader.
std::vector<int> siteNumbers(const platform::ProfileDocument& document, int number)
{
    // The set drops duplicate numbers, such as "DVR3" and "dvr3", and sorts the rest. Numbers at
    // or above NUMBER are skipped, so NUMBER=4 admits sites 1 to 3.
    std::set<int> found;
    for (const std::string_view name : document.sectionNames()) {
        const int n = siteNumberOf(name);
        if (n >= 1 && n < number)
            found.insert(n);
    }
    return {found.begin(), found.end()};
}

// Fields every reader takes the same way (the address is read by the caller).
void readConnectionFields(const SectionReader& section, SiteRecord& record)
{
    // A missing PORT gets the registry's default port. TYPE keeps only its low byte, because the
    // record stores a single byte.
    record.port = section.number("PORT", SiteRegistry::kDefaultPort);
    record.type = static_cast<std::uint8_t>(section.number("TYPE", 0) & 0xFF);
    record.ddnsMember = section.text("DDNS_MEMBER", kFieldBuffer);
    record.ddnsName = section.text("DDNS_NAME", kFieldBuffer);
    record.userId = section.text("ID", kFieldBuffer);
    record.password = section.text("PWD", kFieldBuffer);
}

// A value as one line: a line break in it would start a key or section of its own.
std::u16string oneLine(std::u16string_view value)
{
    std::u16string line(value);
    // Carriage returns and line feeds become spaces, so "a\nb" is written as "a b".
    std::replace_if(line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    return line;
}

SiteFileError fileError(std::error_code code, const std::string& what, const fs::path& path)
{
    return SiteFileError{code, what + " " + path.string() + ": " + code.message()};
}

} // namespace

SiteRegistry::SiteRegistry(fs::path file, const platform::CodePage& codePage)
    : m_file(std::move(file)), m_codePage(codePage)
{
}

SiteLoad SiteRegistry::loadAll() const
{
    SiteLoad load;
    const std::optional<platform::ProfileDocument> document = platform::ProfileDocument::load(m_file);
    if (!document) {
        load.error = fileError(std::error_code(errno, std::generic_category()), "Cannot read the site list", m_file);
        return load;
    }
    const int number = document->readInt(kSetupSection, kNumberKey, 0);
    // A missing, zero or negative NUMBER gives an empty list without an error.
    if (number <= 0)
        return load;
    for (const int index : siteNumbers(*document, number)) {
        const SectionReader section(*document, siteSection(index), m_codePage);
        std::u16string address = section.text("IP", kAddressBuffer);
        if (address.empty())
            continue;
        SiteRecord record;
        record.address = std::move(address);
        record.location = section.text("LOCATION", kLocationBuffer);
        readConnectionFields(section, record);
        record.fitToWidths();
        // If cutting ever leaves the address empty, the kInvalidAddress placeholder is stored
        // instead; format writes the same value for an empty address.
        if (record.address.empty())
            record.address = kInvalidAddress;
        load.sites.push_back(std::move(record));
    }
    return load;
}

std::string SiteRegistry::format(const std::vector<SiteRecord>& sites) const
{
    // Lines end in CRLF throughout. NUMBER is the site count plus one, which matches the reader's
    // rule that site numbers lie below NUMBER.
    std::u16string text = u"[SETUP_INFO]\r\nNUMBER=";
    auto decimal = [](long long value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    text += decimal(static_cast<long long>(sites.size()) + 1) + u"\r\n";
    int index = 0;
    for (const SiteRecord& site : sites) {
        // Sections are numbered from 1 in list order, so gaps in the old file's numbering are not
        // kept.
        text += u"\r\n[DVR" + decimal(++index) + u"]\r\n";
        text += u"TYPE=" + decimal(site.type) + u"\r\n";
        // An empty address is written as the placeholder, because loadAll skips sections whose IP
        // is empty.
        text += u"IP=" + oneLine(site.address.empty() ? std::u16string(kInvalidAddress) : site.address) + u"\r\n";
        text += u"PORT=" + decimal(site.port) + u"\r\n";
        text += u"ID=" + oneLine(site.userId) + u"\r\n";
        text += u"PWD=" + oneLine(site.password) + u"\r\n";
        text += u"DDNS_MEMBER=" + oneLine(site.ddnsMember) + u"\r\n";
        text += u"DDNS_NAME=" + oneLine(site.ddnsName) + u"\r\n";
        text += u"LOCATION=" + oneLine(site.location) + u"\t\r\n";
    }
    return m_codePage.fromUtf16(text);
}

std::optional<SiteFileError> SiteRegistry::saveAll(const std::vector<SiteRecord>& sites) const
{
    const fs::path folder = m_file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        // Only a folder made here is narrowed to its owner; an existing one keeps its mode.
        if (fs::create_directories(folder, error))
            ::chmod(folder.c_str(), 0700);
        // create_directories returns false both for a folder that already exists and on failure;
        // the error code tells the two apart.
        if (error)
            return fileError(error, "Cannot create the folder", folder);
    }
    if (const std::error_code error = platform::replaceFile(m_file, format(sites), platform::FilePrivacy::OwnerOnly))
        return fileError(error, "Cannot save the site list to", m_file);
    return std::nullopt;
}

std::optional<SiteRecord> SiteRegistry::readFirst() const
{
    const std::optional<platform::ProfileDocument> document = platform::ProfileDocument::load(m_file);
    // A missing file or a NUMBER of 0 means there is no first site. Unlike in loadAll, a negative
    // NUMBER still lets DVR1 be read.
    if (!document || document->readInt(kSetupSection, kNumberKey, 0) == 0)
        return std::nullopt;
    const SectionReader section(*document, siteSection(1), m_codePage);
    SiteRecord record;
    // Only section DVR1 is read, and its location is left empty. An empty address gives no site.
    record.address = section.text("IP", kAddressBuffer);
    if (record.address.empty())
        return std::nullopt;
    readConnectionFields(section, record);
    record.fitToWidths();
    return record;
}

} // namespace vordel::launcher
