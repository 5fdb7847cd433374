#pragma once

#include "launcher/registry/SiteRecord.h"
#include "wall/core/WallOptions.h"
#include "wall/core/WallSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vordel::wall {

// One cell's site: the record as the launcher hands it to a tool (blanks
// taken out of the address) and its number in the site list.
struct WallSite {
    launcher::SiteRecord site;
    int number = 0;
};

// What the wall shows: its layout and grid, the sites of its cells, and
// notes for the operator (sites left out and why).
struct WallPlan {
    LayoutKind layout = LayoutKind::Auto;
    GridSize grid;
    std::vector<WallSite> sites;
    std::vector<std::string> notes;
    // Sites named on the command line that the site file does not hold.
    std::vector<std::string> unknownSites;
};

// The sites of `list` that `wanted` names, in the order named; a number is a
// position in the list, an address matches the first site with that address
// (letter case aside) and, when given, that port.
std::vector<WallSite> selectSites(const std::vector<launcher::SiteRecord>& list,
                                  const std::vector<SiteReference>& wanted, std::vector<std::string>* unknown);

// Decides the wall from the command line, the last run and the site list
// read from `siteFile`: the layout given, else the last run's, else auto; the
// sites named, else the last run's when it used the same site file, else
// every site of the list; as many as the grid holds.
WallPlan planWall(const WallOptions& options, const RememberedWall& lastRun, const std::filesystem::path& siteFile,
                  const std::vector<launcher::SiteRecord>& list);

// What the wall remembers of `plan`: its layout and its sites by address and port.
RememberedWall rememberedFrom(const WallPlan& plan, const std::filesystem::path& siteFile);

// A cell's caption: the site's location, else its address, with address and port.
std::u16string siteCaption(const WallSite& site);

} // namespace vordel::wall
