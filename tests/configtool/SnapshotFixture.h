#pragma once

#include "configtool/MenuSnapshot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace vordel::configtool::test {

// A recorder's sections as a new simulated recorder holds them, with every
// byte that no page decodes filled with a pattern, so that a byte lost on
// the way shows up.
MenuSnapshot recorderSnapshot(std::uint32_t channels = 16, bool passwords = true, std::uint8_t seed = 7);

// Every byte of every section random (seeded): values no page allows included.
MenuSnapshot randomSnapshot(std::uint32_t channels, bool passwords, unsigned seed);

// The document text of a snapshot, parsed back as JSON for editing.
nlohmann::ordered_json documentJson(const MenuSnapshot& snapshot);

} // namespace vordel::configtool::test
