#pragma once

#include "configtool/SiteAddress.h"
#include "configtool/ToolIo.h"

#include <functional>
#include <string>
#include <string_view>

namespace vordel::configtool {

struct RestoreRequest {
    SiteAddress site;          // its password set
    std::string documentPath;
    std::string pages;         // "camera,schedule"; empty: every page the document holds
    bool force = false;        // write to a recorder of another type or channel count
    bool assumeYes = false;    // do not ask before writing
    // Told after each page the recorder applied (tests cut the link here).
    std::function<void(std::string_view page)> afterPage;
};

// Writes chosen pages of a saved document back to a recorder through the
// setup pages' writes: checks the document whole before connecting, shows
// what will change and asks, then reports each page as written, unchanged or
// not written (with the reason). Returns an exit status.
int runRestore(const RestoreRequest& request, ToolIo& io);

} // namespace vordel::configtool
