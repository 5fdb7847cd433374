/*
 * Converts single stored menu values to and from document values: switches, bounded numbers, named
 * codes and code-page text. Each put function first checks the document value, then changes the
 * stored bytes only when the value's meaning differs from what they hold.
 */
#include "configtool/FieldCodec.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace vordel::configtool::field {
namespace {

// Created once on first use and shared by every text conversion.
const platform::CodePage& utf8()
{
    static const platform::CodePage page("UTF-8");
    return page;
}

} // namespace

bool flag(std::uint8_t stored)
{
    return stored != 0;
}

void putFlag(const JsonField& value, std::uint8_t& stored)
{
    const bool on = value.boolean();
    // A stored 5 read back as true stays 5; only a real change writes 1 or 0.
    if (on != flag(stored))
        stored = on ? 1 : 0;
}

std::int64_t changedNumber(const JsonField& value, std::int64_t stored, std::int64_t min, std::int64_t max)
{
    // Any 32-bit value passes this first check, so the stored value is always accepted. For
    // example, with min 0 and max 100, a stored 200 left as 200 is accepted, but a change to 150
    // fails.
    const std::int64_t number = value.integer(INT32_MIN, INT32_MAX);
    if (number != stored && (number < min || number > max))
        value.fail("expected " + std::to_string(min) + ".." + std::to_string(max) + ", found " + std::to_string(number));
    return number;
}

void putByte(const JsonField& value, std::uint8_t& stored, std::int64_t min, std::int64_t max)
{
    stored = static_cast<std::uint8_t>(changedNumber(value, stored, min, max));
}

nlohmann::ordered_json named(std::uint8_t code, std::span<const std::string_view> names, std::uint8_t firstCode)
{
    // code is promoted to int before subtracting, so code 3 with firstCode 1 picks names[2]; a
    // code below firstCode or past the names comes out as a plain number.
    if (code >= firstCode && code - firstCode < static_cast<int>(names.size()))
        return std::string(names[code - firstCode]);
    return code;
}

void putNamed(const JsonField& value, std::uint8_t& stored, std::span<const std::string_view> names,
              std::uint8_t firstCode)
{
    if (value.json().is_string()) {
        const std::string name = value.text();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
            std::string choices;
            for (std::string_view n : names)
                choices += (choices.empty() ? "\"" : ", \"") + std::string(n) + "\"";
            value.fail("expected one of " + choices + ", found \"" + name + "\"");
        }
        const auto code = static_cast<std::uint8_t>(firstCode + (it - names.begin()));
        if (code != stored)
            stored = code;
        return;
    }
    // A number is checked against firstCode..firstCode+size-1 only when it changes. So a stored
    // code without a name still round-trips, while a new one must be a named code.
    putByte(value, stored, firstCode, firstCode + static_cast<std::int64_t>(names.size()) - 1);
}

std::string text(std::span<const std::uint8_t> stored)
{
    // Stops at the first zero byte, or uses the whole span when there is none.
    const auto end = std::find(stored.begin(), stored.end(), std::uint8_t{0});
    const std::string bytes(stored.begin(), end);
    return utf8().fromUtf16(platform::CodePage::system().toUtf16(bytes));
}

void putText(const JsonField& value, std::span<std::uint8_t> stored, bool fullWidth)
{
    const std::string wanted = value.text();
    // An unchanged text leaves every byte untouched, including any bytes after the terminator.
    if (wanted == text(stored))
        return;
    const std::string bytes = platform::CodePage::system().fromUtf16(utf8().toUtf16(wanted));
    const std::size_t room = fullWidth ? stored.size() : stored.size() - 1;
    if (bytes.size() > room)
        value.fail("longer than " + std::to_string(room) + " bytes");
    // Zeroing first pads the rest of the field after the copied bytes.
    std::fill(stored.begin(), stored.end(), std::uint8_t{0});
    std::copy(bytes.begin(), bytes.end(), stored.begin());
}

} // namespace vordel::configtool::field
