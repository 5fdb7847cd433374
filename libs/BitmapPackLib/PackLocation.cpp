/*
 * Converts UTF-16 file names to UTF-8 and turns relative pack names into paths next to this shared
 * library. The library is located through dladdr on one of its own functions, with the running
 * program's folder from /proc/self/exe as the fallback.
 */
#include "libs/BitmapPackLib/PackLocation.h"

#include <dlfcn.h>

#include <system_error>

namespace vordel::skinpack {

namespace {

// Writes one code point as 1 to 4 UTF-8 bytes; U+00E9, for instance, is below 0x800 and becomes C3
// A9.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

std::filesystem::path thisModuleDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&resolvePackFile), &info) != 0 && info.dli_fname != nullptr
        && info.dli_fname[0] == '/')
        return std::filesystem::path(info.dli_fname).parent_path();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When neither source is available, joining the empty path with a relative name yields the
    // name itself, which then resolves against the current directory.
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

std::string utf8FromUtf16(const char16_t* text)
{
    std::string out;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        char32_t code = text[i];
        // A high surrogate followed by a low one combines into one code point; for example, D83D
        // DE00 gives U+1F600. The terminator never falls in the low range, so the lookahead never
        // reads past it.
        if (code >= 0xD800 && code <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return out;
}

std::filesystem::path resolvePackFile(const std::filesystem::path& name)
{
    if (name.is_absolute())
        return name;
    return thisModuleDirectory() / name;
}

} // namespace vordel::skinpack
