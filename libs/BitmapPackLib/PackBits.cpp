/*
 * Encodes and decodes PackBits run-length data. The encoder alternates between repeat blocks for
 * runs of three or more equal bytes and literal blocks of up to 128 bytes. The decoder expands the
 * blocks into a buffer the caller sized, checking each block against both the input and the
 * output.
 */
#include "libs/BitmapPackLib/PackBits.h"

#include <algorithm>

namespace vordel::skinpack {

namespace {

// Largest block either kind can carry: 128 literals use control 127, and a run of 128 uses control
// 129.
constexpr std::size_t kMaxRun = 128;

// Length of the run of equal bytes starting at `at`, at most kMaxRun.
std::size_t runLength(std::span<const std::uint8_t> raw, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < raw.size() && length < kMaxRun && raw[at + length] == raw[at])
        ++length;
    return length;
}

} // namespace

std::vector<std::uint8_t> packBitsEncode(std::span<const std::uint8_t> raw)
{
    std::vector<std::uint8_t> out;
    out.reserve(raw.size() / 4 + 16);
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t run = runLength(raw, at);
        if (run >= 3) {
            // A run of 3..128 maps to control 254..129; for example, a run of 5 zeros becomes 0xFC
            // 0x00.
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(raw[at]);
            at += run;
            continue;
        }
        // Literal block up to the next run of three or more.
        std::size_t end = at;
        // Stops before the start of a run of three so that run gets its own repeat block; pairs
        // stay inside the literal.
        while (end < raw.size() && end - at < kMaxRun && runLength(raw, end) < 3)
            ++end;
        end = std::max(end, at + 1);
        out.push_back(static_cast<std::uint8_t>(end - at - 1));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return out;
}

bool packBitsDecode(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out)
{
    std::size_t in = 0;
    std::size_t written = 0;
    while (in < packed.size()) {
        const std::uint8_t control = packed[in++];
        if (control == 128)
            continue;
        if (control < 128) {
            const std::size_t count = std::size_t(control) + 1;
            // Both checks subtract from sizes already known to be at least as large, so neither
            // can overflow.
            if (count > packed.size() - in || count > out.size() - written)
                return false;
            std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(in), count, out.begin() + static_cast<std::ptrdiff_t>(written));
            in += count;
            written += count;
        } else {
            const std::size_t count = 257 - std::size_t(control);
            if (in >= packed.size() || count > out.size() - written)
                return false;
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), count, packed[in]);
            ++in;
            written += count;
        }
    }
    // Output left partly unfilled fails here; for example, an 8-byte row given coded data for only
    // 5 bytes.
    return written == out.size();
}

} // namespace vordel::skinpack
