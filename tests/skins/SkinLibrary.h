/*
 * Opens a skin library by path with dlopen and resolves each lookup entry point by its mangled
 * symbol name, handing tests typed function pointers. Export names the eleven lookups, kAllExports
 * lets tests walk all of them, and symbolOf gives the name dlsym searches for. FourOutputs owns
 * the four bitmap outputs of a four-state lookup. samePicture and isWellFormedIndexed8 compare and
 * validate the bitmaps that lookups return. kPreset is a rectangle to preload before a rect
 * lookup.
 */
#pragma once

// Opens a skin library file the way a client that swaps skins would: by
// path, resolving the SMAPI_* entry points by their exported names.

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace skintest {

using RectFn = void(std::uint16_t, platform::Rect*);
using BitmapFn = HBITMAP(std::uint16_t);
using FourFn = void(std::uint16_t, HBITMAP*, HBITMAP*, HBITMAP*, HBITMAP*);
using TextFn = void(std::uint16_t, char16_t*);
using IconFn = HICON(std::uint16_t);
using ColourFn = void(std::uint16_t, std::uint32_t*);
using CodeFn = std::uint32_t();
using ProfileFn = std::uint32_t(const char16_t*, const char16_t*, const char16_t*, char16_t*);

// The exported (C++ linkage) names of the lookup family.
enum class Export { Rect, Bitmap, Four, FourEx, Name, Help, Icon, Colour, SkinCode, VendorId, Profile };
// Must hold every enumerator, since tests walk it to prove that unlisted exports do not resolve; a
// new Export belongs here and in symbolOf.
inline constexpr std::array<Export, 11> kAllExports = {Export::Rect,   Export::Bitmap,   Export::Four,    Export::FourEx,
                                                       Export::Name,   Export::Help,     Export::Icon,    Export::Colour,
                                                       Export::SkinCode, Export::VendorId, Export::Profile};

// The names are mangled because the exports have C++ linkage. The empty string is reached only for
// a value outside the enum.
inline const char* symbolOf(Export e)
{
    switch (e) {
    case Export::Rect: return "_Z21SMAPI_GetResourceRecttPN8platform4RectE";
    case Export::Bitmap: return "_Z29SMAPI_GetResourceBitmapHandlet";
    case Export::Four: return "_Z29SMAPI_GetResourceBitmapHandletPPN8platform6BitmapES2_S2_S2_";
    case Export::FourEx: return "_Z31SMAPI_GetResourceBitmapHandleExtPPN8platform6BitmapES2_S2_S2_";
    case Export::Name: return "_Z27SMAPI_GetResourceNameStringtPDs";
    case Export::Help: return "_Z27SMAPI_GetResourceHelpStringtPDs";
    case Export::Icon: return "_Z27SMAPI_GetResourceIconHandlet";
    case Export::Colour: return "_Z23SMAPI_GetTextColorValuetPj";
    case Export::SkinCode: return "_Z17SMAPI_GetSkinCodev";
    case Export::VendorId: return "_Z17SMAPI_GetVendorIDv";
    case Export::Profile: return "_Z22SMAPI_GetProfileStringPKDsS0_S0_PDs";
    }
    return "";
}

class SkinLibrary {
public:
    // RTLD_NOW resolves all undefined symbols at open, so a missing dependency shows as loaded()
    // false. RTLD_LOCAL keeps this library's symbols from satisfying another skin library's
    // lookups. On failure the handle stays null and dlerror() tells why.
    explicit SkinLibrary(const std::string& path) : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~SkinLibrary()
    {
        if (m_handle != nullptr)
            ::dlclose(m_handle);
    }
    SkinLibrary(const SkinLibrary&) = delete;
    SkinLibrary& operator=(const SkinLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // Checks the handle first, so it is usable on a library that failed to open, unlike get.
    bool exports(Export e) const { return m_handle != nullptr && ::dlsym(m_handle, symbolOf(e)) != nullptr; }

    // Yields null when the name does not resolve; callers that invoke the result directly need the
    // export present.
    template <typename Fn>
    Fn* get(Export e) const
    {
        return reinterpret_cast<Fn*>(::dlsym(m_handle, symbolOf(e)));
    }

    RectFn* rect() const { return get<RectFn>(Export::Rect); }
    BitmapFn* bitmap() const { return get<BitmapFn>(Export::Bitmap); }
    FourFn* four() const { return get<FourFn>(Export::Four); }
    FourFn* fourEx() const { return get<FourFn>(Export::FourEx); }
    TextFn* name() const { return get<TextFn>(Export::Name); }
    TextFn* help() const { return get<TextFn>(Export::Help); }
    IconFn* icon() const { return get<IconFn>(Export::Icon); }
    ColourFn* colour() const { return get<ColourFn>(Export::Colour); }
    CodeFn* skinCode() const { return get<CodeFn>(Export::SkinCode); }
    CodeFn* vendorId() const { return get<CodeFn>(Export::VendorId); }
    ProfileFn* profile() const { return get<ProfileFn>(Export::Profile); }

private:
    void* m_handle;
};

// Owns the four outputs of a four-state lookup. Each output starts as a
// sentinel so "untouched" and "set to none" can be told apart.
class FourOutputs {
public:
    // Every slot starts at the shared sentinel.
    FourOutputs()
    {
        for (auto& slot : m_slots)
            slot = sentinel();
    }
    // Deletes each slot the lookup overwrote, so the outputs belong to this object.
    ~FourOutputs()
    {
        for (HBITMAP slot : m_slots) {
            if (slot != sentinel())
                DeleteBitmap(slot);
        }
    }
    FourOutputs(const FourOutputs&) = delete;
    FourOutputs& operator=(const FourOutputs&) = delete;

    // Intended for one call: the destructor frees only what the slots hold last.
    void call(FourFn* fn, std::uint16_t number) { fn(number, &m_slots[0], &m_slots[1], &m_slots[2], &m_slots[3]); }
    HBITMAP at(std::size_t i) const { return m_slots[i]; }
    // True when the lookup wrote none of the four slots.
    bool untouched() const
    {
        for (HBITMAP slot : m_slots) {
            if (slot != sentinel())
                return false;
        }
        return true;
    }
    // True when all four were set to null; a mix of null and real bitmaps fails this, allSet and
    // untouched alike.
    bool allNone() const
    {
        for (HBITMAP slot : m_slots) {
            if (slot != nullptr)
                return false;
        }
        return true;
    }
    // True only when all four hold real bitmaps, neither null nor the sentinel.
    bool allSet() const
    {
        for (HBITMAP slot : m_slots) {
            if (slot == nullptr || slot == sentinel())
                return false;
        }
        return true;
    }

private:
    // The address of one function-local static Bitmap, shared by every FourOutputs. It is never
    // null, never a lookup's output, and never deleted.
    static HBITMAP sentinel()
    {
        static platform::Bitmap marker;
        return &marker;
    }
    std::array<HBITMAP, 4> m_slots{};
};

using BitmapPtr = std::unique_ptr<platform::Bitmap>;

// True when the two pictures have the same size and pixels.
inline bool samePicture(const platform::Bitmap& a, const platform::Bitmap& b)
{
    // Sizes are compared first, so the pixel loop stays inside both pictures.
    if (a.width != b.width || a.height != b.height)
        return false;
    for (std::int32_t y = 0; y < a.height; ++y) {
        for (std::int32_t x = 0; x < a.width; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

// A picture is an 8-bit palette image whose every index names a palette entry.
inline bool isWellFormedIndexed8(const platform::Bitmap& b)
{
    // Rejects a non-indexed format, an empty or over-256 palette, a stride narrower than the
    // width, or too few bytes. For example, width 10, stride 12 and height 4 need at least 48
    // bytes.
    if (b.format != platform::Bitmap::Format::Indexed8 || b.palette.empty() || b.palette.size() > 256
        || b.stride < b.width || b.pixels.size() < std::size_t(b.stride) * std::size_t(b.height))
        return false;
    for (std::int32_t y = 0; y < b.height; ++y) {
        for (std::int32_t x = 0; x < b.width; ++x) {
            // Only the first width bytes of each row are checked; padding up to the stride may
            // hold any value.
            if (b.pixels[std::size_t(y) * std::size_t(b.stride) + std::size_t(x)] >= b.palette.size())
                return false;
        }
    }
    return true;
}

// Loaded into the output before a rect lookup; a result still equal to it means the lookup did not
// write the rectangle.
inline constexpr platform::Rect kPreset{-7, -8, -9, -10};

} // namespace skintest
