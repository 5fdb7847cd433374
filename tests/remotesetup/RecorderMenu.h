#pragma once

#include "dvrsim/MenuLayout.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/Simulator.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace vordel::remotesetup::test {

// The menu of the recorder simulator in-process, as the tests read and set it.

// Every section's bytes by section number.
using RecorderSections = std::map<std::uint32_t, std::vector<std::uint8_t>>;

inline std::vector<std::uint8_t> storedSection(dvrsim::Simulator& sim, std::uint32_t section)
{
    return *sim.recorder()->menu().section(section);
}

inline RecorderSections recorderSections(dvrsim::Simulator& sim)
{
    RecorderSections sections;
    for (std::uint32_t number : dvrsim::menu::kSectionOrder)
        sections[number] = storedSection(sim, number);
    return sections;
}

// Replaces a section as if the recorder's state file had held it; false when
// the recorder refuses it.
inline bool storeSection(dvrsim::Simulator& sim, std::uint32_t section, const std::vector<std::uint8_t>& bytes)
{
    return sim.recorder()->menu().commit(section, bytes);
}

// Per section, the offsets of the bytes that differ between two readings of
// the recorder's menu; sections without a difference are left out.
using Changes = std::map<std::uint32_t, std::set<std::size_t>>;
inline Changes changedBytes(const RecorderSections& before, const RecorderSections& after)
{
    Changes changes;
    for (const auto& [number, bytes] : before) {
        const auto& now = after.at(number);
        for (std::size_t i = 0; i < bytes.size() && i < now.size(); ++i)
            if (bytes[i] != now[i])
                changes[number].insert(i);
    }
    return changes;
}

} // namespace vordel::remotesetup::test
