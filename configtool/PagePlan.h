#pragma once

#include "configtool/ConfigDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace vordel::configtool {

struct PageCodec;

// The pages of a document a restore or push writes. Asked for by name
// (`list`), a page the document cannot supply is an error; by default such
// pages are left out with a note.
struct PagePlan {
    std::vector<const PageCodec*> pages;
    std::vector<std::string> notes;  // "password: left out, ..."
    std::string error;

    static PagePlan choose(const ConfigDocument& document, std::string_view list);
};

} // namespace vordel::configtool
