#pragma once

#include "configtool/SiteAddress.h"
#include "configtool/ToolIo.h"

#include <string>

namespace vordel::configtool {

struct BackupRequest {
    SiteAddress site;  // its password set
    std::string outputPath;
    bool includePasswords = false;
};

// Reads every menu section of a recorder and saves the configuration
// document. A section that did not arrive whole is left out (and named);
// the document is still written, and the exit status says it is incomplete.
int runBackup(const BackupRequest& request, ToolIo& io);

} // namespace vordel::configtool
