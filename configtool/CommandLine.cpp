/*
 * Parses the vordel-config command line and runs exactly one subcommand: backup, restore, diff or
 * push. CLI11 fills the shared option fields and the operands. Resolver then turns SITE text or
 * --site numbers into site addresses with passwords, loading the site file only when it is needed.
 * Each branch checks its operand count before building the request for its runner. Usage problems
 * found after parsing are thrown as UsageError and reported with kExitBadInput, and the link
 * library is initialised before the command runs and uninitialised after it.
 */
#include "configtool/CommandLine.h"

#include "configtool/Backup.h"
#include "configtool/Diff.h"
#include "configtool/PageCatalog.h"
#include "configtool/RegistrySiteDirectory.h"
#include "configtool/Push.h"
#include "configtool/Restore.h"
#include "linkapi/NSMGAPI.h"
#include "platform/Paths.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace vordel::configtool {
namespace {

// The last password source, tried only after the site text or site-file entry and --password-file.
constexpr const char* kPasswordVariable = "VORDEL_PASSWORD";

// Thrown for an argument the parser accepted but the tool cannot use.
struct UsageError {
    std::string message;
};

// What every command shares.
struct Common {
    std::string passwordFile;
    std::string siteFile;
    std::vector<int> siteNumbers;
    // Kept within 1 to 600 seconds by the --timeout check.
    double timeoutSeconds = 15;
};

void addCommon(CLI::App& command, Common& common, bool siteNumbers)
{
    command.add_option("--password-file", common.passwordFile,
                       "read the recorder password from the first line of this file");
    command.add_option("--site-file", common.siteFile, "the launcher's site file (default: CONFIG/H264Site.ini)");
    command.add_option("--timeout", common.timeoutSeconds, "seconds to wait for a recorder (default 15)")
        ->check(CLI::Range(1.0, 600.0));
    // push passes false because its sites come from --sites and --only instead.
    if (siteNumbers)
        command.add_option("--site", common.siteNumbers, "use site N of the site file instead of SITE");
}

std::string footer()
{
    return "SITE is user@host[:port] (or host[:port] for user admin); the password comes from the site itself,\n"
           "--password-file, the site file (for --site N) or $VORDEL_PASSWORD, in that order.\n"
           "Pages: " + pageNames(true) + ".\n\n"
           "Examples:\n"
           "  vordel-config backup admin@10.0.0.5 -o lobby.json --password-file ~/.dvr-pass\n"
           "  vordel-config restore --site 3 lobby.json --pages camera,schedule\n"
           "  vordel-config diff lobby.json admin@10.0.0.6\n"
           "  vordel-config push lobby.json --sites H264Site.ini --only DVR2,DVR7 --pages schedule --jobs 16";
}

class Resolver {
public:
    explicit Resolver(const Common& common) : m_common(common) {}

    // Reads --password-file, taking its first line with any trailing CR or LF removed, so a file
    // with Windows line ends still works. An unreadable or empty file is a usage error rather than
    // a silent fallback. Without the option the result is nullopt.
    std::optional<std::string> fallbackPassword()
    {
        if (!m_common.passwordFile.empty()) {
            std::ifstream file(m_common.passwordFile);
            std::string line;
            if (!file || !std::getline(file, line))
                throw UsageError{"cannot read a password from " + m_common.passwordFile};
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            return line;
        }
        return std::nullopt;
    }

    std::optional<std::string> environmentPassword() const
    {
        const char* value = std::getenv(kPasswordVariable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    const SiteDirectory& directory()
    {
        // Loads the site file once, on first use, and later calls return the same directory. A
        // load failure becomes a usage error carrying the loader's message.
        if (!m_directory) {
            const std::string path = m_common.siteFile.empty()
                ? (platform::configDirectory() / RegistrySiteDirectory::kFileName).string()
                : m_common.siteFile;
            std::string error;
            m_directory = RegistrySiteDirectory::load(path, error);
            if (!m_directory)
                throw UsageError{error};
        }
        return *m_directory;
    }

    SiteAddress fromEntry(const SiteEntry& entry)
    {
        SiteAddress site;
        site.host = entry.address;
        site.port = entry.port;
        // An entry without a user falls back to the default user.
        site.user = entry.user.empty() ? std::string(SiteAddress::kDefaultUser) : entry.user;
        // For example, entry 3 at location Lobby gets the label "DVR3 Lobby " followed by the
        // endpoint; without a location the space and the name are dropped.
        site.label = "DVR" + std::to_string(entry.number) + (entry.location.empty() ? "" : " " + entry.location)
            + " " + site.endpoint();
        // Password order for site-file entries: --password-file first, then the entry's own
        // password, then $VORDEL_PASSWORD.
        site.password = fallbackPassword();
        if (!site.password && !entry.password.empty())
            site.password = entry.password;
        if (!site.password)
            site.password = environmentPassword();
        return site;
    }

    SiteAddress siteNumber(int number)
    {
        const std::optional<SiteEntry> entry = directory().site(number);
        if (!entry)
            throw UsageError{"no site " + std::to_string(number) + " in the site file"};
        return fromEntry(*entry);
    }

    SiteAddress siteText(const std::string& text)
    {
        // A password given in the SITE text wins; otherwise --password-file is used, then the
        // environment.
        ParsedSite parsed = SiteAddress::parse(text);
        if (!parsed.site)
            throw UsageError{parsed.error};
        SiteAddress site = *parsed.site;
        if (!site.password)
            site.password = fallbackPassword();
        if (!site.password)
            site.password = environmentPassword();
        return site;
    }

    // A single site for a command: SITE or --site N, with a password.
    SiteAddress requiredSite(const std::optional<std::string>& text)
    {
        // Exactly one source is allowed: SITE with no --site, or no SITE and a single --site N. A
        // site with no password from any source is rejected here, before any connection is made.
        if (text && !m_common.siteNumbers.empty())
            throw UsageError{"give SITE or --site N, not both"};
        if (!text && m_common.siteNumbers.size() != 1)
            throw UsageError{"give one SITE or one --site N"};
        SiteAddress site = text ? siteText(*text) : siteNumber(m_common.siteNumbers.front());
        if (!site.password)
            throw UsageError{"no password for " + site.label + " (--password-file, the site file or $"
                             + kPasswordVariable + ")"};
        return site;
    }

    std::chrono::milliseconds timeout() const
    {
        // Fractional seconds are kept to the millisecond; 2.5, for example, gives 2500 ms.
        return std::chrono::milliseconds(static_cast<long long>(m_common.timeoutSeconds * 1000));
    }

private:
    const Common& m_common;
    std::unique_ptr<RegistrySiteDirectory> m_directory;
};

bool looksLikeDocument(const std::string& operand)
{
    std::error_code error;
    // An existing regular file, or any name ending in ".json" even if it does not exist, counts as
    // a document. Everything else is read as SITE text.
    return std::filesystem::is_regular_file(operand, error) || operand.ends_with(".json");
}

std::vector<std::string> splitNames(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // Empty pieces are skipped, so "a,,b," gives {"a", "b"} and an empty list gives none. The <=
    // lets the piece after the last comma be read: find returns npos there and min clamps it to
    // the end.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

bool sameText(std::string_view a, std::string_view b)
{
    // Letters are compared case-insensitively, so "dvr3" matches DVR3.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The sites of the site file that --only names (all without it): DVRn, n or the location.
std::vector<SiteAddress> chosenSites(Resolver& resolver, const std::string& only)
{
    const std::vector<SiteEntry>& entries = resolver.directory().sites();
    // With no --only every entry starts out chosen; otherwise only matched entries are kept. One
    // name may choose several entries, such as a location shared by two sites, and a name matching
    // nothing is a usage error. The bare number is compared exactly, so "03" does not match site
    // 3.
    std::vector<bool> chosen(entries.size(), only.empty());
    for (const std::string& name : splitNames(only)) {
        bool found = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SiteEntry& entry = entries[i];
            if (sameText(name, "DVR" + std::to_string(entry.number)) || name == std::to_string(entry.number)
                || (!entry.location.empty() && sameText(name, entry.location))) {
                chosen[i] = true;
                found = true;
            }
        }
        if (!found)
            throw UsageError{"no site named \"" + name + "\" in the site file"};
    }
    // Sites come out in site-file order, not in the order given to --only.
    std::vector<SiteAddress> sites;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (chosen[i])
            sites.push_back(resolver.fromEntry(entries[i]));
    return sites;
}

} // namespace

int runCommandLine(int argc, const char* const* argv, ToolIo& io)
{
    CLI::App app{"vordel-config: back up, restore, compare and push DVR recorder configurations"};
    app.name("vordel-config");
    app.require_subcommand(1);
    app.footer(footer());

    Common common;
    std::vector<std::string> operands;
    std::string output;
    std::string pages;
    std::string only;
    bool includePasswords = false;
    bool force = false;
    bool yes = false;
    // Limited to 1 to 256 by the check on -j.
    unsigned jobs = 8;

    CLI::App* backup = app.add_subcommand("backup", "save a recorder's configuration as a JSON document");
    backup->add_option("SITE", operands, "the recorder (or --site N)");
    backup->add_option("-o,--output", output, "the JSON file to write")->required();
    backup->add_flag("--include-passwords", includePasswords,
                     "keep the recorder's account passwords in the file (written with mode 0600)");
    addCommon(*backup, common, true);

    CLI::App* restore = app.add_subcommand("restore", "write pages of a saved document back to a recorder");
    restore->add_option("SITE FILE", operands, "the recorder (or --site N) and the JSON file");
    restore->add_option("--pages", pages, "the pages to write (default: all the document holds)");
    restore->add_flag("--force", force, "write to a recorder of another type or channel count");
    restore->add_flag("-y,--yes", yes, "do not ask before writing");
    addCommon(*restore, common, true);

    CLI::App* diff = app.add_subcommand("diff", "print the fields that differ between two recorders or documents");
    diff->add_option("A B", operands, "JSON files or recorders (--site N fills a missing one)");
    addCommon(*diff, common, true);

    CLI::App* push = app.add_subcommand("push", "write the same pages to many recorders of the site file");
    push->add_option("FILE", operands, "the JSON document")->required();
    // Binds to the same field as --site-file, so either option names the site file.
    push->add_option("--sites", common.siteFile, "the site file (H264Site.ini)")->required();
    push->add_option("--only", only, "only these sites: DVRn, n or the site's location, comma-separated");
    push->add_option("--pages", pages, "the pages to write (default: all the document holds)");
    push->add_option("-j,--jobs", jobs, "recorders handled at once (default 8)")->check(CLI::Range(1u, 256u));
    push->add_flag("--force", force, "write to recorders of another type or channel count");
    addCommon(*push, common, false);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the parse error. A zero status, as for --help, maps to
        // kExitOk and any other to kExitBadInput.
        const int status = app.exit(error, io.out, io.err);
        return status == 0 ? kExitOk : kExitBadInput;
    }

    NSMGAPI_Initialize();
    // Stays kExitBadInput if a usage error is thrown before a runner returns.
    int status = kExitBadInput;
    try {
        Resolver resolver(common);
        // Set before any runner starts, so every connection waits the --timeout value.
        io.timeout = resolver.timeout();
        if (backup->parsed()) {
            if (operands.size() > 1)
                throw UsageError{"backup takes one SITE"};
            BackupRequest request{resolver.requiredSite(operands.empty() ? std::nullopt
                                                                         : std::optional(operands.front())),
                                  output, includePasswords};
            status = runBackup(request, io);
        } else if (restore->parsed()) {
            const bool numbered = !common.siteNumbers.empty();
            // With --site N the only operand is FILE; without it the first operand is SITE and the
            // last is FILE.
            if (operands.size() != (numbered ? 1u : 2u))
                throw UsageError{"restore takes SITE FILE, or FILE with --site N"};
            RestoreRequest request;
            request.site = resolver.requiredSite(numbered ? std::nullopt : std::optional(operands.front()));
            request.documentPath = operands.back();
            request.pages = pages;
            request.force = force;
            request.assumeYes = yes;
            status = runRestore(request, io);
        } else if (diff->parsed()) {
            // Operands and --site numbers are counted together, so two operands, one operand with
            // one --site, or two --site numbers alone all pass this check.
            if (operands.size() + common.siteNumbers.size() != 2)
                throw UsageError{"diff compares two things: A B (files, SITEs, or --site N)"};
            std::vector<DiffOperand> sides;
            std::size_t numbered = 0;
            for (const std::string& operand : operands) {
                DiffOperand side;
                if (looksLikeDocument(operand))
                    side.documentPath = operand;
                else
                    side.site = resolver.requiredSite(operand);
                sides.push_back(side);
            }
            // --site numbers fill the sides left after the operands, in the order given, and each
            // of those sites must have a password.
            while (sides.size() < 2) {
                DiffOperand side;
                side.site = resolver.siteNumber(common.siteNumbers[numbered++]);
                if (!side.site->password)
                    throw UsageError{"no password for " + side.site->label};
                sides.push_back(side);
            }
            status = runDiff(sides[0], sides[1], io);
        } else if (push->parsed()) {
            if (operands.size() != 1)
                throw UsageError{"push takes one FILE"};
            PushRequest request;
            request.documentPath = operands.front();
            request.sites = chosenSites(resolver, only);
            request.pages = pages;
            request.jobs = jobs;
            request.force = force;
            status = runPush(request, io);
        }
    } catch (const UsageError& error) {
        io.err << "vordel-config: " << error.message << "\n";
        status = kExitBadInput;
    }
    // Also reached after a usage error, because UsageError is caught inside the try.
    NSMGAPI_Uninitialize();
    return status;
}

} // namespace vordel::configtool
