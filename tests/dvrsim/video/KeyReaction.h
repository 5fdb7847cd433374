#pragma once

// Watches the simulated recorder react to one key code and names what it did,
// in the names of the recorder's key table ("CAMERA 5", "PAUSE", "EXIT").
// Each meaning has a probe: a starting screen and the change that only that
// meaning makes; the probes know nothing of the table, so a table entry and
// the screen's behaviour are checked against each other.

#include <cstdint>
#include <string>

namespace dvrsim::test {

// The name of the one meaning whose probe fits the reaction to `code`; empty
// when none fits; "AMBIGUOUS: A, B" when several do.
std::string observedKeyMeaning(std::uint16_t code);

} // namespace dvrsim::test
