// INI (private profile) files: ProfileDocument, the structure entries the
// site file keeps its records in, and the viewer's settings file. Any text
// is parsed, edited with names and values from the input and written back;
// what is read and written back must read the same, and an accepted edit
// must read back as written.
#include "fuzz/FuzzSupport.h"

#include "platform/CodePage.h"
#include "platform/profile/ProfileDocument.h"
#include "viewer/settings/ViewerSettingsFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ProfileDocument;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;

enum Step : std::uint8_t {
    WriteString,   // section, key, value
    WriteStruct,   // section, key, bytes
    RemoveKey,     // section, key
    RemoveSection, // section
    Probe,         // section, key: read as string, int and structure
    StepCount
};

// The recorder sites of this product are kept in a double-byte code page;
// the settings file is read and written through it.
const bool kCodePageSet = [] { return ::setenv("VORDEL_CODEPAGE", "CP949", 1) == 0; }();

std::string textOf(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::string name(FuzzReader& in)
{
    return textOf(in.bytes(in.u8() % 24));
}

// The value a "key=value" line reads back as: blanks and tabs around it dropped.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Every reading of one entry, for comparing two documents.
struct Reading {
    std::optional<std::string> value;
    std::string string;
    int number;
    bool hasStruct;
    std::vector<std::byte> bytes;

    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readAll(const ProfileDocument& document, const std::string& section, const std::string& key, std::size_t size)
{
    Reading reading;
    if (const auto value = document.value(section, key))
        reading.value = std::string(*value);
    reading.string = document.readString(section, key, " default ", size);
    reading.number = document.readInt(section, key, -7);
    reading.bytes.resize(size % 64);
    reading.hasStruct = document.readStruct(section, key, reading.bytes);
    return reading;
}

// The document's text reads back as the same document.
void checkRoundTrip(const ProfileDocument& document, const std::vector<std::pair<std::string, std::string>>& names)
{
    const std::string text = document.text();
    const ProfileDocument again = ProfileDocument::fromText(text);
    check(again.text() == text, "a document's text parses back to the same text");
    for (const auto& [section, key] : names) {
        check(document.hasSection(section) == again.hasSection(section), "sections survive a round trip");
        check(readAll(document, section, key, 40) == readAll(again, section, key, 40), "entries survive a round trip");
    }
}

// The settings file: what a file loads as saves and loads as the same fields.
void checkSettingsFile(const std::string& text)
{
    const fs::path file = vordel::fuzz::scratchFolder() / viewer::ViewerSettingsFile::kFileName;
    vordel::fuzz::writeFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    const viewer::ViewerSettingsFile settings(file);
    const viewer::ViewerConnectionFields first = settings.load();
    check(settings.save(first), "the settings file can be written back");
    const viewer::ViewerConnectionFields second = settings.load();
    check(first.address == second.address && first.port == second.port && first.userId == second.userId
              && first.password == second.password && first.ntsc == second.ntsc,
          "the settings read back as they were written");
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    const std::string settings = "[Connect Information]\r\nURL=192.168.0.10\r\nUSER=admin\r\nPASSWORD=1234\r\n"
                                 "PORT=50000\r\nDISPLAY TYPE=PAL\r\n";
    const std::string sites = "; sites\r\n[SITE_COUNT]\r\nCOUNT = 2\r\n[SITE 0]\r\nDATA=0102030406\r\n"
                              "[site 1]\r\n  data\t=  B0B1B2B3B4B5B6B7FC \r\n[SITE 1]\r\nDATA=00\r\nbroken line\n";
    const std::string captions = "[VIEW]\nLOGIN SUCCESS=\xB7\xCE\xB1\xD7\xC0\xCE \xBC\xBA\xB0\xF8\n"
                                 "[ EVENT ]\nALARM=ALARM\n[MESSAGE\nX=Y\n";
    for (const auto& [name, text] : {std::pair{"settings", settings}, {"sites", sites}, {"captions", captions}}) {
        SeedBuilder seed;
        seed.blob16(std::vector<std::uint8_t>(text.begin(), text.end()));
        seed.u8(WriteString).u8(19).text("Connect Information").u8(3).text("URL").u8(9).text(" 10.0.0.1");
        seed.u8(WriteStruct).u8(6).text("SITE 2").u8(4).text("DATA").u8(4).u32(0xA0B0C0D0);
        seed.u8(Probe).u8(6).text("site 1").u8(4).text("DATA").u8(8);
        seed.u8(RemoveKey).u8(6).text("SITE 0").u8(4).text("DATA");
        seed.u8(RemoveSection).u8(10).text("SITE_COUNT");
        sink.add(name, seed);
    }
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(kCodePageSet, "the code page is configured");
    FuzzReader in({data, size});
    const std::string text = textOf(in.blob16());
    checkSettingsFile(text);

    ProfileDocument document = ProfileDocument::fromText(text);
    std::vector<std::pair<std::string, std::string>> names;
    while (!in.empty()) {
        const auto step = static_cast<Step>(in.u8() % StepCount);
        const std::string section = name(in);
        const std::string key = step == RemoveSection ? std::string() : name(in);
        names.emplace_back(section, key);
        switch (step) {
        case WriteString: {
            const std::string value = textOf(in.bytes(in.u8() % 40));
            if (document.writeString(section, key, value)) {
                const auto read = document.value(section, key);
                check(read && *read == trimmed(value), "a written value reads back trimmed");
            }
            break;
        }
        case WriteStruct: {
            const auto bytes = in.bytes(in.u8() % 32);
            std::vector<std::byte> stored(bytes.size());
            std::transform(bytes.begin(), bytes.end(), stored.begin(), [](std::uint8_t b) { return std::byte{b}; });
            if (document.writeStruct(section, key, stored)) {
                std::vector<std::byte> read(stored.size());
                check(document.readStruct(section, key, read) && read == stored, "a structure reads back as written");
            }
            break;
        }
        // A name that appears twice shows its second copy once the first is removed.
        case RemoveKey: document.removeKey(section, key); break;
        case RemoveSection: document.removeSection(section); break;
        case Probe: readAll(document, section, key, in.u8()); break;
        case StepCount: break;
        }
    }
    checkRoundTrip(document, names);
    return 0;
}
