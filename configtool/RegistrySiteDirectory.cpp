/*
 * Builds the tool's site list from the launcher's site file by running the launcher's own registry
 * loader over it with the system code page. Sites come out in loaded order, each turned into a
 * SiteEntry numbered from 1, with its text converted from UTF-16 and its address taken from the
 * launcher's derived connection.
 */
#include "configtool/RegistrySiteDirectory.h"

#include "launcher/registry/ConnectionAddress.h"
#include "launcher/registry/SiteRegistry.h"
#include "platform/CodePage.h"

#include <system_error>

namespace vordel::configtool {

std::unique_ptr<RegistrySiteDirectory> RegistrySiteDirectory::load(const std::filesystem::path& file,
                                                                   std::string& error)
{
    std::error_code code;
    // A missing path or a directory fails here, before the registry is asked; the error_code
    // overload keeps a filesystem error from throwing.
    if (!std::filesystem::is_regular_file(file, code)) {
        error = "no site file " + file.string();
        return nullptr;
    }
    const platform::CodePage& codePage = platform::CodePage::system();
    const launcher::SiteLoad loaded = launcher::SiteRegistry(file, codePage).loadAll();
    if (loaded.error) {
        error = loaded.error->message;
        return nullptr;
    }
    auto directory = std::unique_ptr<RegistrySiteDirectory>(new RegistrySiteDirectory());
    int number = 0;
    for (const launcher::SiteRecord& record : loaded.sites) {
        // The address the launcher connects to: blanks removed.
        const launcher::SiteRecord connection =
            launcher::deriveConnection(record, launcher::LauncherVariant::Standard).connection;
        SiteEntry entry;
        // Numbers count records in loaded order, so the third record loaded becomes site 3.
        entry.number = ++number;
        entry.location = codePage.fromUtf16(record.location);
        // Only the address comes from the derived connection; location, port and credentials come
        // from the record as stored.
        entry.address = codePage.fromUtf16(connection.address);
        entry.port = record.port;
        entry.user = codePage.fromUtf16(record.userId);
        entry.password = codePage.fromUtf16(record.password);
        directory->m_sites.push_back(std::move(entry));
    }
    return directory;
}

} // namespace vordel::configtool
