/*
 * Decides which sites the wall shows and in what grid, from the command line, the remembered last
 * run and the site list. References are resolved against the list by 1-based position or by
 * address (letter case aside) with an optional port. planWall applies the order of precedence,
 * sizes the grid and trims sites that do not fit, leaving notes. rememberedFrom stores the chosen
 * sites by address and port, so the next run's planWall finds them again through the same lookup.
 */
#include "wall/core/WallPlan.h"

#include "launcher/registry/ConnectionAddress.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

namespace vordel::wall {
namespace {

using launcher::SiteRecord;

// Command lines and the remembered file are in the system's code page.
std::string multibyte(const std::u16string& text)
{
    // Addresses are held in UTF-16, so they are converted before being compared with command-line
    // or remembered text.
    return platform::CodePage::system().fromUtf16(text);
}

bool sameAddress(std::string_view a, std::string_view b)
{
    // Lengths must match first; the folding is per byte through tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The number is the list position plus one, the same numbering a SiteReference uses.
WallSite wallSite(const SiteRecord& record, std::size_t index)
{
    // The same address rule as the launcher's standard variant.
    return {launcher::deriveConnection(record, launcher::LauncherVariant::Standard).connection,
            static_cast<int>(index + 1)};
}

std::optional<std::size_t> find(const std::vector<SiteRecord>& list, const SiteReference& wanted)
{
    if (wanted.number > 0) {
        // Example: number 3 becomes index 2 and resolves only when the list has at least 3 sites.
        const auto index = static_cast<std::size_t>(wanted.number - 1);
        return index < list.size() ? std::optional(index) : std::nullopt;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The address compared is the one after deriveConnection, the one the viewer is handed,
        // not the raw record. A reference without a port matches any port, and the first match
        // wins.
        const SiteRecord& site = wallSite(list[i], i).site;
        if (sameAddress(multibyte(site.address), wanted.address) && (!wanted.port || *wanted.port == site.port))
            return i;
    }
    return std::nullopt;
}

} // namespace

std::vector<WallSite> selectSites(const std::vector<SiteRecord>& list, const std::vector<SiteReference>& wanted,
                                  std::vector<std::string>* unknown)
{
    std::vector<WallSite> sites;
    for (const SiteReference& reference : wanted) {
        // Unresolved references are reported in their typed form, and only when the caller passed
        // a list for them.
        if (const auto index = find(list, reference))
            sites.push_back(wallSite(list[*index], *index));
        else if (unknown)
            unknown->push_back(formatSiteReference(reference));
    }
    return sites;
}

WallPlan planWall(const WallOptions& options, const RememberedWall& lastRun, const std::filesystem::path& siteFile,
                  const std::vector<SiteRecord>& list)
{
    WallPlan plan;
    // Example: no --layout and a last run of 3x3 gives 3x3; neither present gives Auto.
    plan.layout = options.layout.value_or(lastRun.layout.value_or(LayoutKind::Auto));
    if (!options.sites.empty()) {
        plan.sites = selectSites(list, options.sites, &plan.unknownSites);
    } else if (!lastRun.sites.empty() && lastRun.siteFile == siteFile) {
        std::vector<std::string> gone;
        plan.sites = selectSites(list, lastRun.sites, &gone);
        for (const std::string& site : gone)
            plan.notes.push_back("the last run's site " + site + " is no longer in the site file");
    }
    // When sites were named but none resolved, the wall stays empty instead of falling back to
    // every site.
    if (plan.sites.empty() && options.sites.empty()) {
        for (std::size_t i = 0; i < list.size(); ++i)
            plan.sites.push_back(wallSite(list[i], i));
    }
    plan.grid = gridFor(plan.layout, plan.sites.size());
    const auto cells = static_cast<std::size_t>(plan.grid.cells());
    // Only a fixed layout can overflow, since an Auto grid grows until it holds every site.
    // Example: 11 sites on 3x3 note "2 of 11 sites do not fit the 3x3 layout; the first 9 are
    // shown".
    if (plan.sites.size() > cells) {
        plan.notes.push_back(std::to_string(plan.sites.size() - cells) + " of " + std::to_string(plan.sites.size())
                             + " sites do not fit the " + std::string(layoutName(plan.layout))
                             + " layout; the first " + std::to_string(cells) + " are shown");
        plan.sites.resize(cells);
    }
    return plan;
}

RememberedWall rememberedFrom(const WallPlan& plan, const std::filesystem::path& siteFile)
{
    RememberedWall wall{plan.layout, siteFile, {}};
    for (const WallSite& site : plan.sites)
        wall.sites.push_back(SiteReference::byAddress(multibyte(site.site.address), site.site.port));
    return wall;
}

std::u16string siteCaption(const WallSite& site)
{
    const std::string port = ":" + std::to_string(site.site.port);
    // The port text is ASCII digits, so widening each char to char16_t is enough. Example:
    // location "Depot" gives "Depot  host:8000".
    const std::u16string address = site.site.address + std::u16string(port.begin(), port.end());
    return site.site.location.empty() ? address : site.site.location + u"  " + address;
}

} // namespace vordel::wall
