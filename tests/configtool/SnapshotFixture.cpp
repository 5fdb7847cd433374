/*
 * Builds the menu snapshots the configtool tests start from. recorderSnapshot takes a simulated
 * recorder's default sections and stamps a seed-derived pattern over bytes that no page decodes.
 * randomSnapshot keeps that section layout but overwrites every byte from a seeded generator.
 * documentJson renders a snapshot as document text and parses it back as JSON.
 */
#include "SnapshotFixture.h"

#include "configtool/ConfigDocument.h"
#include "dvrsim/MenuRules.h"

#include <random>

namespace vordel::configtool::test {

MenuSnapshot recorderSnapshot(std::uint32_t channels, bool passwords, std::uint8_t seed)
{
    dvrsim::MenuProfile profile;
    profile.channels = channels;
    MenuSnapshot snapshot;
    snapshot.profile = {2, channels, 0};
    snapshot.passwordsIncluded = passwords;
    // Default sections go in first so the pattern below replaces only the listed bytes. The
    // pattern covers all 16 entries whatever channels says. Each byte is seed + 3n + b cut to 8
    // bits, e.g. seed 200, entry 15, byte 100 gives 345, stored as 89.
    for (auto& [number, bytes] : dvrsim::defaultMenuSections(profile))
        snapshot.sections[number] = bytes;
    // Carried bytes: the channel entries' bytes 0..1, 16..29, 32..40 and the
    // system block's first 18 bytes.
    for (std::size_t n = 0; n < 16; ++n)
        for (std::size_t b : {0u, 1u, 16u, 20u, 29u, 32u, 40u, 60u, 100u})
            snapshot.sections[2][n * 112 + b] = static_cast<std::uint8_t>(seed + n * 3 + b);
    // Section 15 gets seed + b, so with the default seed 7 its first bytes run 7..24.
    for (std::size_t b = 0; b < 18; ++b)
        snapshot.sections[15][b] = static_cast<std::uint8_t>(seed + b);
    return snapshot;
}

MenuSnapshot randomSnapshot(std::uint32_t channels, bool passwords, unsigned seed)
{
    // Starting from recorderSnapshot gives each section its size; its pattern is then overwritten
    // entirely, and one seed always yields the same bytes.
    MenuSnapshot snapshot = recorderSnapshot(channels, passwords);
    std::mt19937 random(seed);
    for (auto& [number, bytes] : snapshot.sections)
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
    return snapshot;
}

nlohmann::ordered_json documentJson(const MenuSnapshot& snapshot)
{
    // Fixed header values keep the text identical between runs, and ordered_json keeps keys in the
    // order the text has them.
    return nlohmann::ordered_json::parse(ConfigDocument(snapshot, {"127.0.0.1", 50000, "2026-01-01T00:00:00Z"}).text());
}

} // namespace vordel::configtool::test
