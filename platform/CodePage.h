#pragma once

#include <iconv.h>

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// Owns one iconv conversion descriptor.
class IconvHandle {
public:
    IconvHandle() = default;
    // Opens a conversion from `from` to `to`; valid() tells whether it worked.
    IconvHandle(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~IconvHandle() { reset(); }
    IconvHandle(IconvHandle&& other) noexcept : m_cd(other.m_cd) { other.m_cd = invalid(); }
    IconvHandle& operator=(IconvHandle&& other) noexcept;
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_cd != invalid(); }
    iconv_t get() const { return m_cd; }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    void reset();

    iconv_t m_cd = invalid();
};

// Conversion between UTF-16 and one multibyte code page (an iconv name such
// as "UTF-8" or "CP949"). A character the other side cannot represent, or a
// malformed input sequence, becomes one "#". Safe to use from several threads.
class CodePage {
public:
    // Opens the code page `name`; an unknown name falls back to UTF-8.
    explicit CodePage(std::string name);
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // The code page this process is configured for (see configuredName()),
    // opened on first use.
    static const CodePage& system();
    // $VORDEL_CODEPAGE when set, else the charset of the user's locale (read
    // without changing the process locale); UTF-8 when that is plain ASCII.
    static std::string configuredName();

    // The iconv name in use (after any fallback).
    const std::string& name() const { return m_name; }
    std::string fromUtf16(std::u16string_view text) const;
    std::u16string toUtf16(std::string_view bytes) const;

private:
    std::string m_name;
    mutable std::mutex m_mutex;
    IconvHandle m_encode;  // guarded by m_mutex (iconv keeps shift state)
    IconvHandle m_decode;  // guarded by m_mutex
};

} // namespace platform
