#pragma once

#include "configtool/RecorderConnection.h"
#include "configtool/SiteAddress.h"
#include "configtool/ToolIo.h"

#include <functional>
#include <string>
#include <vector>

namespace vordel::configtool {

class ConfigDocument;
struct PageCodec;

struct PushRequest {
    std::string documentPath;
    std::vector<SiteAddress> sites;  // a site without a password fails alone
    std::string pages;               // empty: every page the document holds
    unsigned jobs = 8;               // sites handled at once
    bool force = false;              // write to recorders of another type or channel count
};

// What became of one site.
struct PushOutcome {
    SiteAddress site;
    RecorderConnection::Result result;
    std::size_t written = 0;
    std::size_t unchanged = 0;
    std::string line() const;  // "LABEL: ok, 2 pages written, 9 unchanged" / "LABEL: refused: ..."
};

// Writes the same pages of one document to many recorders, `jobs` at a
// time, each site in its own setup session; a site that fails never stops
// the others. `finished` hears each site as it ends, from the job's thread.
std::vector<PushOutcome> pushToSites(const ConfigDocument& document, const std::vector<const PageCodec*>& pages,
                                     const PushRequest& request, std::chrono::milliseconds timeout,
                                     const std::function<void(const PushOutcome&)>& finished);

// The push command: one result line per site (a progress bar on a
// terminal), a summary, and exit status 1 when any site failed.
int runPush(const PushRequest& request, ToolIo& io);

} // namespace vordel::configtool
