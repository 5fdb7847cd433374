/*
 * Converts text between UTF-16 in native byte order and the configured multibyte code page through
 * iconv. CodePage opens one descriptor for each direction and falls back to UTF-8 when either one
 * cannot be opened. Every conversion runs under one mutex, because a descriptor keeps shift state
 * between calls. Both directions go through convert(), which works in fixed-size chunks, writes
 * one '#' for each unconvertible or truncated sequence, and then flushes the shift state. system()
 * builds one shared instance from the environment or the locale on first use.
 */
#include "platform/CodePage.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Native byte order lets char16_t data go to iconv as raw bytes without swapping.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr std::size_t kChunk = 256;

bool isPlainAscii(std::string_view charset)
{
    // An empty charset, or any of these ASCII names, makes configuredName() choose UTF-8 instead.
    return charset.empty() || charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII";
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Runs `cd` over `input`, appending to `out`. `skip(at, left)` tells how many
// input bytes one unconvertible character at `at` occupies; `hash` is "#" in
// the output encoding.
template <typename Out, typename Skip>
void convert(iconv_t cd, const char* input, std::size_t size, Out& out, typename Out::value_type hash, Skip skip)
{
    using Unit = typename Out::value_type;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);  // iconv's signature; it never writes the input
    std::size_t inLeft = size;
    Unit buffer[kChunk];
    // One iconv step; a null `in` flushes the shift state. Returns errno or 0.
    auto step = [&](char** from, std::size_t* fromLeft) {
        char* to = reinterpret_cast<char*>(buffer);
        std::size_t toLeft = sizeof(buffer);
        const std::size_t result = ::iconv(cd, from, fromLeft, &to, &toLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        // Whatever was converted before an error is kept, so on E2BIG the buffer is simply full
        // and the next step continues where this one stopped.
        out.append(buffer, static_cast<std::size_t>(to - reinterpret_cast<char*>(buffer)) / sizeof(Unit));
        return error;
    };
    while (inLeft > 0) {
        const int error = step(&in, &inLeft);
        if (error == 0 || error == E2BIG)
            continue;
        // Any other error ends the conversion and keeps the output produced so far.
        if (error != EILSEQ && error != EINVAL)
            break;
        // Unconvertible or malformed (EILSEQ), or cut short at the end (EINVAL).
        out.push_back(hash);
        // EINVAL means the input ends in the middle of a sequence, so all the remaining bytes are
        // dropped behind a single '#'. For example, UTF-16 input with an odd trailing byte gives
        // one '#'.
        const std::size_t skipped = error == EINVAL ? inLeft : std::min(inLeft, skip(in, inLeft));
        in += skipped;
        inLeft -= skipped;
    }
    // A null input writes any closing shift sequence; the loop repeats while that output keeps
    // filling the chunk buffer.
    while (step(nullptr, nullptr) == E2BIG) {
    }
}

} // namespace

IconvHandle& IconvHandle::operator=(IconvHandle&& other) noexcept
{
    if (this != &other) {
        // The descriptor already held is closed before the other one is taken over.
        reset();
        m_cd = other.m_cd;
        other.m_cd = invalid();
    }
    return *this;
}

void IconvHandle::reset()
{
    if (valid())
        ::iconv_close(m_cd);
    m_cd = invalid();
}

CodePage::CodePage(std::string name) : m_name(std::move(name))
{
    m_encode = IconvHandle(m_name.c_str(), kUtf16);
    m_decode = IconvHandle(kUtf16, m_name.c_str());
    // If either direction fails, both are reopened as UTF-8, so name() reports the code page
    // actually in use.
    if (!m_encode.valid() || !m_decode.valid()) {
        m_name = "UTF-8";
        m_encode = IconvHandle(m_name.c_str(), kUtf16);
        m_decode = IconvHandle(kUtf16, m_name.c_str());
    }
}

const CodePage& CodePage::system()
{
    // A function-local static is initialised once, even with several threads, so the environment
    // and locale are read only on the first call.
    static const CodePage page(configuredName());
    return page;
}

std::string CodePage::configuredName()
{
    if (const char* forced = std::getenv("VORDEL_CODEPAGE"); forced != nullptr && forced[0] != '\0')
        return forced;
    std::string charset;
    // newlocale with "" reads the user's LC_* settings without calling setlocale on the process.
    if (locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        charset = ::nl_langinfo_l(CODESET, user);
        ::freelocale(user);
    }
    return isPlainAscii(charset) ? std::string("UTF-8") : charset;
}

std::string CodePage::fromUtf16(std::u16string_view text) const
{
    std::string out;
    out.reserve(text.size());
    const std::lock_guard lock(m_mutex);
    convert(m_encode.get(), reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), out, '#',
            [](const char* at, std::size_t left) -> std::size_t {
                // A surrogate pair is one character; anything else is one unit.
                char16_t units[2] = {};
                // The units are copied out because `at` may not be aligned for char16_t; at most 4
                // bytes are read.
                std::memcpy(units, at, std::min(left, sizeof units));
                // For example, an unconvertible pair D83D DE00 skips 4 bytes and gives one '#',
                // while a lone D83D skips 2.
                return left >= sizeof units && isHighSurrogate(units[0]) && isLowSurrogate(units[1])
                           ? sizeof units
                           : sizeof(char16_t);
            });
    return out;
}

std::u16string CodePage::toUtf16(std::string_view bytes) const
{
    std::u16string out;
    out.reserve(bytes.size());
    const std::lock_guard lock(m_mutex);
    // Decoding skips one byte per failure, so one bad multibyte sequence can turn into several
    // '#'.
    convert(m_decode.get(), bytes.data(), bytes.size(), out, u'#', [](const char*, std::size_t) -> std::size_t {
        return 1;
    });
    return out;
}

} // namespace platform
