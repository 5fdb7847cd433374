/*
 * Turns a recorder's menu snapshot into an indented JSON document and back again. Writing emits
 * the profile, the source, the decoded pages and every section's raw bytes in base64. Reading
 * checks the header and recorder profile and collects the incomplete section list. It then decodes
 * the raw sections, and only after that lets each available page encode its fields over those
 * bytes. Faults found while reading are thrown as DocumentError by JsonField; parse turns them
 * into an error string, which load prefixes with the file name, and save picks the file privacy
 * from whether passwords are included.
 */
#include "configtool/ConfigDocument.h"

#include "configtool/Base64.h"
#include "configtool/JsonField.h"
#include "configtool/PageCatalog.h"
#include "configtool/SystemPages.h"
#include "platform/Paths.h"
#include "remotesetup/menu/MenuSection.h"

#include <fstream>
#include <sstream>

#include <algorithm>

namespace vordel::configtool {
namespace {

using remotesetup::kMenuSections;

// Builds the raw part of the snapshot. Every key of "sections" must be a known section number in
// canonical decimal and must not also be listed as incomplete. Every known section that is not
// listed as incomplete must be present, decode as base64 and have exactly the section's size.
MenuSnapshot readSections(const JsonField& root, const RecorderProfile& profile, bool passwords,
                          const std::vector<std::uint32_t>& missing)
{
    MenuSnapshot snapshot;
    snapshot.profile = profile;
    snapshot.passwordsIncluded = passwords;
    const JsonField sections = root.member("sections");
    sections.requireObject();
    for (const auto& [key, value] : sections.json().items()) {
        const JsonField field(value, sections.path() + "." + key);
        std::uint32_t number = 0;
        try {
            // A non-numeric key leaves number at 0, and since such a key cannot read "0", the
            // comparison below rejects it.
            number = static_cast<std::uint32_t>(std::stoul(key));
        } catch (const std::exception&) {
        }
        // Comparing back to the key rejects spellings stoul accepts, such as "007" or "7x": both
        // parse to 7 but print as "7".
        if (!remotesetup::findMenuSection(number) || std::to_string(number) != key)
            field.fail("no such menu section");
        if (std::count(missing.begin(), missing.end(), number) != 0)
            field.fail("listed in incomplete_sections as well");
    }
    for (const remotesetup::MenuSection& info : kMenuSections) {
        if (std::count(missing.begin(), missing.end(), info.number) != 0)
            continue;
        const JsonField field = sections.member(std::to_string(info.number));
        const std::optional<std::vector<std::uint8_t>> bytes = base64::decode(field.text());
        if (!bytes)
            field.fail("not valid base64 (cut short or damaged)");
        if (bytes->size() != info.size)
            field.fail(std::to_string(bytes->size()) + " bytes, the section has " + std::to_string(info.size));
        // Sections are keyed by number in a map, so text() later writes them in ascending order.
        snapshot.sections[info.number] = *bytes;
    }
    return snapshot;
}

// Must run after readSections, because each page's encode writes its fields into section bytes
// that are already filled from base64. Unknown page names fail; a page whose sections are all
// present must appear, and one with an incomplete section must not.
void readPages(const JsonField& root, MenuSnapshot& snapshot)
{
    const JsonField pages = root.member("pages");
    pages.requireObject();
    for (const auto& [key, value] : pages.json().items())
        if (!findPage(key))
            JsonField(value, pages.path() + "." + key).fail("no such page (pages: " + pageNames(false) + ")");
    for (const PageCodec& page : pageCatalog()) {
        if (!page.availableIn(snapshot)) {
            if (const auto present = pages.optionalMember(page.name))
                present->fail("present, but its sections are listed as incomplete");
            continue;
        }
        page.encode(pages.member(page.name), snapshot);
    }
}

ParsedDocument readDocument(const nlohmann::ordered_json& json)
{
    // The root path is empty, so member paths start bare ("format", not ".format").
    const JsonField root(json, "");
    if (!json.is_object())
        root.fail("not a configuration document (expected a JSON object)");
    if (root.member("format").text() != ConfigDocument::kFormat)
        root.member("format").fail("expected \"" + std::string(ConfigDocument::kFormat) + "\"");
    // Equal bounds accept only the exact current version number.
    root.member("version").integer(ConfigDocument::kVersion, ConfigDocument::kVersion);

    const JsonField recorder = root.member("recorder");
    RecorderProfile profile;
    profile.recorderType = static_cast<std::uint32_t>(recorder.member("type").integer(0, 255));
    const JsonField channels = recorder.member("channels");
    profile.channels = static_cast<std::uint32_t>(channels.integer(0, 255));
    // The value is read as 0..255 first, so a non-number or an oversized value gets the generic
    // message; after that, only 4, 8 or 16 pass.
    if (profile.channels != 4 && profile.channels != 8 && profile.channels != 16)
        channels.fail("expected 4, 8 or 16, found " + std::to_string(profile.channels));
    profile.videoStandard = static_cast<std::uint8_t>(recorder.member("video_standard").integer(0, 255));
    // address, port and created are optional; when absent, Source keeps its defaults (empty text,
    // port 0).
    ConfigDocument::Source source;
    if (const auto address = recorder.optionalMember("address"))
        source.address = address->text();
    if (const auto port = recorder.optionalMember("port"))
        source.port = static_cast<std::int32_t>(port->integer(0, 65535));
    if (const auto created = root.optionalMember("created"))
        source.created = created->text();

    std::vector<std::uint32_t> missing;
    if (const auto incomplete = root.optionalMember("incomplete_sections")) {
        for (std::size_t i = 0; i < incomplete->arraySize(); ++i) {
            const JsonField entry = incomplete->element(i);
            const auto number = static_cast<std::uint32_t>(entry.integer(0, 255));
            // Each entry must be a known section number; entries are kept in document order.
            if (!remotesetup::findMenuSection(number))
                entry.fail("no such menu section");
            missing.push_back(number);
        }
    }
    const bool passwords = root.member("passwords_included").boolean();
    MenuSnapshot snapshot = readSections(root, profile, passwords, missing);
    readPages(root, snapshot);
    // The constructor clears the passwords again when passwords_included is false, whatever the
    // pages held.
    return {ConfigDocument(std::move(snapshot), std::move(source), std::move(missing)), {}};
}

} // namespace

// When the snapshot says passwords are left out, their bytes are cleared here, so a document built
// from such a snapshot carries none.
ConfigDocument::ConfigDocument(MenuSnapshot snapshot, Source source, std::vector<std::uint32_t> missing)
    : m_snapshot(std::move(snapshot)), m_source(std::move(source)), m_missing(std::move(missing))
{
    if (!m_snapshot.passwordsIncluded)
        systemPages::clearPasswords(m_snapshot);
}

// Pages are added in catalog order; a page needing any section the snapshot lacks is skipped,
// which matches readPages' rule that such a page must then be absent.
nlohmann::ordered_json ConfigDocument::decodePages(const MenuSnapshot& snapshot)
{
    nlohmann::ordered_json pages = nlohmann::ordered_json::object();
    for (const PageCodec& page : pageCatalog())
        if (page.availableIn(snapshot))
            pages[std::string(page.name)] = page.decode(snapshot);
    return pages;
}

// Keys come out in the order written below because ordered_json keeps insertion order.
std::string ConfigDocument::text() const
{
    nlohmann::ordered_json sections = nlohmann::ordered_json::object();
    for (const auto& [number, bytes] : m_snapshot.sections)
        sections[std::to_string(number)] = base64::encode(bytes);
    const RecorderProfile& profile = m_snapshot.profile;
    const nlohmann::ordered_json document{
        {"format", kFormat},
        {"version", kVersion},
        {"created", m_source.created},
        {"recorder",
         {{"address", m_source.address},
          {"port", m_source.port},
          {"type", profile.recorderType},
          {"channels", profile.channels},
          {"video_standard", profile.videoStandard}}},
        {"passwords_included", m_snapshot.passwordsIncluded},
        {"incomplete_sections", m_missing},
        {"pages", decodePages(m_snapshot)},
        {"sections", std::move(sections)},
    };
    // Two-space indentation, non-ASCII left as is, and with error_handler_t::replace any invalid
    // UTF-8 in a string is written as U+FFFD instead of throwing.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// JSON syntax errors and document faults both come back as a ParsedDocument with no document and a
// message; a syntax message carries the library's own text.
ParsedDocument ConfigDocument::parse(std::string_view text)
{
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        return {std::nullopt, "not a JSON document: " + std::string(error.what())};
    }
    try {
        return readDocument(json);
    } catch (const DocumentError& error) {
        return {std::nullopt, error.what()};
    }
}

} // namespace vordel::configtool

namespace vordel::configtool {

ParsedDocument ConfigDocument::load(const std::string& path)
{
    // Binary mode reads the bytes as stored, without line-ending translation.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {std::nullopt, path + ": cannot be read"};
    std::ostringstream text;
    text << file.rdbuf();
    ParsedDocument result = parse(text.str());
    // Only parse failures get the path prefix here; the open failure above already names the file.
    if (!result.document)
        result.error = path + ": " + result.error;
    return result;
}

bool ConfigDocument::save(const std::string& path, std::string& error) const
{
    // A document holding passwords is written owner-only.
    const auto privacy = m_snapshot.passwordsIncluded ? platform::FilePrivacy::OwnerOnly : platform::FilePrivacy::Normal;
    if (!platform::writeFileReplacing(path, text(), privacy)) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace vordel::configtool
