#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vordel::configtool {

// What the login reply told about a recorder.
struct RecorderProfile {
    std::uint32_t recorderType = 0;
    std::uint32_t channels = 0;       // as reported
    std::uint8_t videoStandard = 0;   // nonzero: 25-frame recorder

    // The cameras the menu tables hold for it (at most 16).
    std::uint32_t cameras() const { return std::min<std::uint32_t>(channels, 16); }
    std::uint32_t groups() const { return cameras() / 4; }
    friend bool operator==(const RecorderProfile&, const RecorderProfile&) = default;
};

// Empty when a document saved from `document` fits `recorder` (same type and
// channel count); otherwise says how they differ.
inline std::string profileMismatch(const RecorderProfile& document, const RecorderProfile& recorder)
{
    if (document.recorderType == recorder.recorderType && document.channels == recorder.channels)
        return {};
    const auto describe = [](const RecorderProfile& p) {
        return "type " + std::to_string(p.recorderType) + " with " + std::to_string(p.channels) + " channels";
    };
    return "the document is for a recorder of " + describe(document) + ", this one is of " + describe(recorder);
}

// One recorder's configuration as the tool holds it: the profile and every
// menu section that arrived whole (a section missing here is never written).
struct MenuSnapshot {
    RecorderProfile profile;
    std::map<std::uint32_t, std::vector<std::uint8_t>> sections;
    // False: the account passwords were left out (their bytes are zero).
    bool passwordsIncluded = false;

    bool has(std::uint32_t number) const { return sections.count(number) != 0; }
    std::span<const std::uint8_t> section(std::uint32_t number) const
    {
        const auto it = sections.find(number);
        return it == sections.end() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(it->second);
    }
    std::span<std::uint8_t> section(std::uint32_t number)
    {
        const auto it = sections.find(number);
        return it == sections.end() ? std::span<std::uint8_t>() : std::span<std::uint8_t>(it->second);
    }
};

} // namespace vordel::configtool
