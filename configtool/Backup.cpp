/*
 * Backs up one recorder by opening a reporting connection and taking its menu snapshot, along with
 * the list of sections that did not arrive whole. Both are wrapped, with the site's host, port and
 * a UTC timestamp, in a configuration document that is saved to the requested path. The connection
 * is closed before the file is written, and a one-line summary goes to io.out.
 */
#include "configtool/Backup.h"

#include "configtool/ConfigDocument.h"
#include "configtool/PageCatalog.h"
#include "configtool/RecorderConnection.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vordel::configtool {
namespace {

std::string utcNow()
{
    // Formats the current time in UTC as yyyy-mm-ddThh:mm:ssZ; those 20 characters fit the 32-byte
    // buffer.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

int runBackup(const BackupRequest& request, ToolIo& io)
{
    RecorderConnection connection(io.timeout);
    if (!connection.openReporting(request.site, io.err))
        return kExitFailed;
    // Taken before the snapshot so the document is built knowing which sections to leave out.
    const std::vector<std::uint32_t> missing = connection.missingSections();
    const ConfigDocument document(connection.snapshot(request.includePasswords),
                                  {request.site.host, request.site.port, utcNow()}, missing);
    connection.close();

    std::string error;
    if (!document.save(request.outputPath, error)) {
        io.err << "vordel-config: " << error << "\n";
        return kExitFailed;
    }
    std::size_t pages = 0;
    // Counts only the catalog pages that the saved snapshot can supply.
    for (const PageCodec& page : pageCatalog())
        pages += page.availableIn(document.snapshot()) ? 1 : 0;
    const RecorderProfile& profile = document.snapshot().profile;
    io.out << "Saved " << pages << " pages of " << request.site.label << " (type " << profile.recorderType << ", "
           << profile.channels << " channels) to " << request.outputPath
           << (request.includePasswords ? " with the account passwords (file mode 0600)" : "") << ".\n";
    // A file that was written but lacks sections still ends with kExitFailed after the warning, so
    // scripts can tell the backup is incomplete.
    if (missing.empty())
        return kExitOk;
    io.err << "vordel-config: warning: section(s)";
    for (std::uint32_t number : missing)
        io.err << " " << number;
    io.err << " did not arrive whole; their pages are left out of " << request.outputPath << "\n";
    return kExitFailed;
}

} // namespace vordel::configtool
