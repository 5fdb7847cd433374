#pragma once

// The private profile (INI file) calls with the behaviour callers expect from
// them: every call reads or rewrites the whole file. To read many keys of one
// file, load a ProfileDocument once instead.

#include "platform/Paths.h"
#include "platform/profile/ProfileDocument.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Copies the value of `key` in `section` of `file` (or `defaultValue`
// without trailing blanks when the file, section or key is missing) into
// `buffer`, cut to `size` - 1 bytes and terminated; returns the bytes copied.
std::uint32_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                      char* buffer, std::uint32_t size, const std::filesystem::path& file);
// The same, returning the string that would fill a buffer of `bufferSize`.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::size_t bufferSize, const std::filesystem::path& file);

// The leading decimal number of the value; `defaultValue` when missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file);

// Sets key=value, creating the file, the section and the key as needed. A
// missing value (nullopt) deletes the key, a missing key deletes the whole
// section. Other lines stay as they were; the file is replaced atomically.
// False when the file cannot be read or written or the names are unusable.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, const std::filesystem::path& file,
                               FilePrivacy privacy = FilePrivacy::Normal);

// Reads `size` bytes stored by WritePrivateProfileStruct; false when the
// entry is missing or its length or checksum is wrong.
bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data, std::size_t size,
                             const std::filesystem::path& file);
// Stores `size` bytes as upper-case hex followed by a checksum byte (the sum
// of the bytes modulo 256); a null `data` deletes the key.
bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data, std::size_t size,
                               const std::filesystem::path& file, FilePrivacy privacy = FilePrivacy::Normal);

} // namespace platform
