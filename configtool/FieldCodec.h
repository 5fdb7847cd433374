#pragma once

#include "configtool/JsonField.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Helpers the page codecs share. Decoding shows a stored value readably;
// encoding puts a document value back, leaving the stored bytes exactly as
// they are whenever the value means what they already hold, so that an
// unedited document restores every byte. A changed value must lie in the
// range the setup pages allow.
namespace vordel::configtool::field {

// A switch stored as one byte: nonzero is on; a change stores 1 or 0.
bool flag(std::uint8_t stored);
void putFlag(const JsonField& value, std::uint8_t& stored);

// A number: the stored value is always accepted, a new one must be in min..max.
std::int64_t changedNumber(const JsonField& value, std::int64_t stored, std::int64_t min, std::int64_t max);
void putByte(const JsonField& value, std::uint8_t& stored, std::int64_t min, std::int64_t max);

// A code with names (index = code): its name when it has one, else the number.
nlohmann::ordered_json named(std::uint8_t code, std::span<const std::string_view> names, std::uint8_t firstCode = 0);
// Takes a name or a number; a new code must have a name.
void putNamed(const JsonField& value, std::uint8_t& stored, std::span<const std::string_view> names,
              std::uint8_t firstCode = 0);

// Text stored as zero-padded multibyte bytes of the system code page, shown as UTF-8.
std::string text(std::span<const std::uint8_t> stored);
// A changed text must fit `stored` (keeping a terminator unless `fullWidth`).
void putText(const JsonField& value, std::span<std::uint8_t> stored, bool fullWidth);

} // namespace vordel::configtool::field
