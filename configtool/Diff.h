#pragma once

#include "configtool/SiteAddress.h"
#include "configtool/ToolIo.h"

#include <optional>
#include <string>

namespace vordel::configtool {

// One side of a comparison: a saved document or a recorder.
struct DiffOperand {
    std::optional<std::string> documentPath;
    std::optional<SiteAddress> site;  // its password set
    std::string label() const { return documentPath ? *documentPath : site ? site->label : std::string(); }
};

// Prints the fields that differ between A and B, page by page. Exit status
// 0 when they are the same, 1 when they differ or a side cannot be read
// (a damaged document: 2).
int runDiff(const DiffOperand& a, const DiffOperand& b, ToolIo& io);

} // namespace vordel::configtool
