/*
 * Win32-style private profile calls built on ProfileDocument. Reads load the file into a temporary
 * document that falls back to empty. Writes go through editFile, which loads the file, applies one
 * edit, and saves only when the edit reports a change.
 */
#include "platform/profile/PrivateProfile.h"

#include <algorithm>
#include <functional>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file reads as empty: every lookup gives its default.
ProfileDocument readable(const fs::path& file)
{
    // A load failure of any kind, not only a missing file, gives the empty document here.
    return ProfileDocument::load(file).value_or(ProfileDocument{});
}

// Loads `file`, applies `edit` and saves when it changed something. An
// existing file that cannot be read is never overwritten.
bool editFile(const fs::path& file, FilePrivacy privacy, const std::function<std::optional<bool>(ProfileDocument&)>& edit)
{
    std::optional<ProfileDocument> document = ProfileDocument::load(file);
    // Unlike reads, an existing file that cannot be read stops the write, so its contents are
    // never replaced by a near-empty document.
    if (!document)
        return false;
    const std::optional<bool> changed = edit(*document);  // nullopt: refused
    if (!changed)
        return false;
    // An edit that changed nothing, such as removing a key or section that is absent, counts as
    // success without touching the file.
    return !*changed || document->save(file, privacy);
}

} // namespace

std::uint32_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                      char* buffer, std::uint32_t size, const fs::path& file)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // readString already cuts the value to size - 1 bytes, so the terminator always fits: with
    // size 5 and value "abcdefg" it copies "abcd", writes '\0' at buffer[4] and returns 4.
    const std::string value = readable(file).readString(section, key, defaultValue, size);
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = '\0';
    return static_cast<std::uint32_t>(value.size());
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::size_t bufferSize, const fs::path& file)
{
    return readable(file).readString(section, key, defaultValue, bufferSize);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const fs::path& file)
{
    return readable(file).readInt(section, key, defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
                               std::optional<std::string_view> value, const fs::path& file, FilePrivacy privacy)
{
    return editFile(file, privacy, [&](ProfileDocument& document) -> std::optional<bool> {
        // A missing key removes the section and a missing value removes the key; when writeString
        // refuses the names the lambda yields nullopt, which editFile reports as failure.
        if (!key)
            return document.removeSection(section);
        if (!value)
            return document.removeKey(section, *key);
        if (!document.writeString(section, *key, *value))
            return std::nullopt;
        return true;
    });
}

bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data, std::size_t size,
                             const fs::path& file)
{
    if (data == nullptr)
        return false;
    return readable(file).readStruct(section, key, std::span(static_cast<std::byte*>(data), size));
}

bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data, std::size_t size,
                               const fs::path& file, FilePrivacy privacy)
{
    return editFile(file, privacy, [&](ProfileDocument& document) -> std::optional<bool> {
        if (data == nullptr)
            return document.removeKey(section, key);
        if (!document.writeStruct(section, key, std::span(static_cast<const std::byte*>(data), size)))
            return std::nullopt;
        return true;
    });
}

} // namespace platform
