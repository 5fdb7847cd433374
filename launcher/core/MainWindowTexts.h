#pragma once

#include <string>
#include <string_view>

namespace vordel::launcher {

// The user ID line of the chosen site, drawn in full: "ID : <id> ".
std::u16string userIdLine(std::u16string_view userId);
// The address line "IP : <address> "; 23 characters or more are cut to
// their first 20 followed by "..." (so addresses of up to 16 characters show
// whole).
std::u16string addressLine(std::u16string_view address);
// The version line "Ver <file version>", at most 50 characters.
std::u16string versionLine(std::u16string_view fileVersion);

} // namespace vordel::launcher
