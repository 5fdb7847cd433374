/*
 * Loads and saves the viewer's last connection fields as five string keys in one section of a
 * profile file, converting between the system code page and UTF-16. load always returns fields,
 * falling back to defaults when the file or a key is missing. save only updates a file that
 * already loads, and writes it readable by its owner only. Each key carries the length limit
 * passed to the reader.
 */
#include "viewer/settings/ViewerSettingsFile.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/profile/ProfileDocument.h"

namespace viewer {

namespace {

struct Key {
    const char* name;
    std::size_t limit;
};

constexpr Key kUrl{"URL", 100};
constexpr Key kUser{"USER", 50};
constexpr Key kPassword{"PASSWORD", 20};
constexpr Key kPort{"PORT", 20};
constexpr Key kDisplayType{"DISPLAY TYPE", 10};

} // namespace

ViewerSettingsFile::ViewerSettingsFile(std::filesystem::path file) : m_file(std::move(file)) {}

ViewerSettingsFile ViewerSettingsFile::inWindowsDirectory()
{
    return ViewerSettingsFile(platform::windowsDirectory() / kFileName);
}

ViewerConnectionFields ViewerSettingsFile::load() const
{
    const platform::ProfileDocument document =
        platform::ProfileDocument::load(m_file).value_or(platform::ProfileDocument{});
    const auto& codePage = platform::CodePage::system();
    auto read = [&](const Key& key, const char* defaultValue) {
        std::string value = document.readString(kSection, key.name, defaultValue, key.limit);
        // A value cut at its limit may end in blanks that the file cannot keep:
        // drop them now, so that what is loaded reads the same after a save.
        value.erase(value.find_last_not_of(" \t") + 1);
        // A value made only of blanks becomes empty, because find_last_not_of returns npos and
        // npos + 1 wraps to 0.
        return value;
    };
    ViewerConnectionFields fields;
    fields.address = codePage.toUtf16(read(kUrl, ""));
    fields.userId = codePage.toUtf16(read(kUser, ""));
    fields.password = codePage.toUtf16(read(kPassword, ""));
    fields.port = codePage.toUtf16(read(kPort, ""));
    // Only an exact "NTSC" after trimming sets the flag; "ntsc" or "PAL" clears it.
    fields.ntsc = read(kDisplayType, "NTSC") == "NTSC";
    return fields;
}

bool ViewerSettingsFile::save(const ViewerConnectionFields& fields) const
{
    auto document = platform::ProfileDocument::load(m_file);
    // A file that cannot be loaded is not created here; save returns false instead.
    if (!document)
        return false;
    const auto& codePage = platform::CodePage::system();
    document->writeString(kSection, kUrl.name, codePage.fromUtf16(fields.address));
    document->writeString(kSection, kUser.name, codePage.fromUtf16(fields.userId));
    document->writeString(kSection, kPassword.name, codePage.fromUtf16(fields.password));
    document->writeString(kSection, kPort.name, codePage.fromUtf16(fields.port));
    document->writeString(kSection, kDisplayType.name, fields.ntsc ? "NTSC" : "PAL");
    return document->save(m_file, platform::FilePrivacy::OwnerOnly);
}

} // namespace viewer
