#pragma once

#include "remotesetup/pages/MenuPageLogic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vordel::remotesetup {

// The record configuration page without widgets: the overwrite switch and,
// per group of four cameras, the recording quality (NORMAL, HIGH, HIGHEST =
// stored 2..4) and frame rate (from the five rates of the recorder's video
// standard). UPDATE writes the overwrite switch as exactly 1 or 0, every
// group's listed rate (a stored rate not in the list becomes the first entry,
// as shown), and a quality code outside 2..4 unchanged unless the operator
// picks a quality for that group.
class RecordConfigPageLogic final
    : public MenuPageLogic<RecordConfigPageData, &CWork::readRecordConfig, &CWork::writeRecordConfig, 2> {
public:
    static constexpr int kQualities = 3;
    static constexpr int kRates = 5;

    using MenuPageLogic::MenuPageLogic;

    // Camera groups of four on this recorder (at most 4).
    std::size_t groups() const;
    // The five frame rates of the recorder's video standard.
    std::array<std::uint8_t, kRates> rates() const;

    bool overwrite() const { return working().overwrite() != 0; }
    void setOverwrite(bool on) { working().setOverwrite(on ? 1 : 0); }

    // The list entry of the group's quality; none for a stored code outside 2..4.
    std::optional<int> qualityIndex(std::size_t group) const;
    // The stored code when it has no list entry (shown as such), else none.
    std::optional<std::uint8_t> unlistedQuality(std::size_t group) const;
    // Picks list entry 0..2 for the group; others are ignored.
    void setQualityIndex(std::size_t group, int index);

    int rateIndex(std::size_t group) const;
    // Picks list entry 0..4 for the group; an index outside the list stores 5.
    void setRateIndex(std::size_t group, int index);

protected:
    void loadWorkingCopy() override;
};

} // namespace vordel::remotesetup
