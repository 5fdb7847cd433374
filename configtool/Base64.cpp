/*
 * Converts between raw bytes and standard padded base64 text. encode turns each three bytes into
 * four alphabet characters and pads the last group. decode reverses this with a 256-entry reverse
 * table that is built at compile time from the same alphabet.
 */
#include "configtool/Base64.h"

#include <array>

namespace vordel::configtool::base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeReverse()
{
    std::array<int, 256> reverse{};
    // Every byte outside the alphabet, '=' included, maps to -1, which decode rejects.
    reverse.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        reverse[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return reverse;
}
constexpr std::array<int, 256> kReverse = makeReverse();

} // namespace

std::string encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift : {18, 12, 6, 0})
            text += kAlphabet[(v >> shift) & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A tail of one byte gives two characters and "==", and a tail of two gives three
        // characters and "=". For example, bytes 0x4D 0x61 become "TWE=".
        const std::uint32_t v = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += kAlphabet[(v >> 18) & 0x3f];
        text += kAlphabet[(v >> 12) & 0x3f];
        text += rest == 2 ? kAlphabet[(v >> 6) & 0x3f] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // Counts at most two trailing '='; a third one reaches the digit loop as an invalid character
    // and fails.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        const bool last = i + 4 == text.size();
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding positions count as zero digits only in the last quartet, so an '=' anywhere
            // else fails the table lookup.
            const bool pad = last && k >= 4 - padding;
            const int digit = pad ? 0 : kReverse[static_cast<unsigned char>(text[i + k])];
            if (digit < 0)
                return std::nullopt;
            v = v << 6 | static_cast<std::uint32_t>(digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        // For "TWE=" the padding is 1, so the last quartet yields two bytes and its third, zero
        // byte is dropped.
        if (!last || padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        if (!last || padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

} // namespace vordel::configtool::base64
