/*
 * Converts rows of 24-bit blue-green-red pixels into opaque 0xFFRRGGBB words. On x86 builds a
 * run-time check picks an SSSE3 path that handles four pixels per step and hands the tail to the
 * portable loop.
 */
#include "libs/DisplayLib/PixelRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DISPLAYLIB_HAVE_SSSE3 1
#endif

namespace displaylib {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

#ifdef DISPLAYLIB_HAVE_SSSE3
__attribute__((target("ssse3"))) void convertShuffled(const std::uint8_t* source, std::uint32_t* target,
                                                      std::size_t pixels)
{
    // Output lane i takes source bytes 3i to 3i+2. The -1 lanes come out zero and get the alpha
    // from the OR.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    std::size_t x = 0;
    // Each 16-byte load uses 12 bytes: stop while 16 are still inside the row.
    for (; x + 6 <= pixels; x += 4, source += 12, target += 4) {
        // Example with 8 pixels (24 bytes): only x = 0 runs, reading bytes 0 to 15. At x = 4 the
        // load would reach byte 27, so pixels 4 to 7 go to the portable loop.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
    }
    bgr24ToRgb32Portable(source, target, pixels - x);
}
#endif

} // namespace

void bgr24ToRgb32Portable(const std::uint8_t* source, std::uint32_t* target, std::size_t pixels)
{
    for (std::size_t x = 0; x < pixels; ++x, source += 3)
        target[x] = kOpaque | std::uint32_t{source[2]} << 16 | std::uint32_t{source[1]} << 8 | source[0];
}

void bgr24ToRgb32(const std::uint8_t* source, std::uint32_t* target, std::size_t pixels)
{
#ifdef DISPLAYLIB_HAVE_SSSE3
    if (__builtin_cpu_supports("ssse3")) {
        convertShuffled(source, target, pixels);
        return;
    }
#endif
    bgr24ToRgb32Portable(source, target, pixels);
}

} // namespace displaylib
