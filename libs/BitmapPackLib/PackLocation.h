#pragma once

#include <filesystem>
#include <string>

namespace vordel::skinpack {

// UTF-16 text to UTF-8; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const char16_t* text);

// The file a pack name stands for: an absolute name as it is; a relative name
// in the folder of this library, or of the running program when that folder
// is unknown.
std::filesystem::path resolvePackFile(const std::filesystem::path& name);

} // namespace vordel::skinpack
