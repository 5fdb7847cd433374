/*
 * Turns the record configuration page's list choices into stored codes and back through the
 * encoding helpers, limited to the groups the recorder's camera count allows. loadWorkingCopy runs
 * after the base class has read the section and rewrites the overwrite switch and every group's
 * rate, so the working copy already holds what the page shows.
 */
#include "remotesetup/pages/RecordConfigPageLogic.h"

#include "remotesetup/menu/MenuEncoding.h"

#include <algorithm>

namespace vordel::remotesetup {

std::size_t RecordConfigPageLogic::groups() const
{
    // Integer division drops a partial group: 6 cameras give 1 group, 3 cameras give none.
    return std::min<std::size_t>(facts().cameraCount / 4, RecordConfigPageData::kGroups);
}

std::array<std::uint8_t, RecordConfigPageLogic::kRates> RecordConfigPageLogic::rates() const
{
    return encoding::frameRates(facts().videoStandard);
}

std::optional<int> RecordConfigPageLogic::qualityIndex(std::size_t group) const
{
    return encoding::qualityIndex(working().quality(group));
}

std::optional<std::uint8_t> RecordConfigPageLogic::unlistedQuality(std::size_t group) const
{
    // A group outside the recorder's range yields none instead of a stored code, even when its
    // code is unlisted.
    if (group >= groups() || qualityIndex(group))
        return std::nullopt;
    return working().quality(group);
}

void RecordConfigPageLogic::setQualityIndex(std::size_t group, int index)
{
    if (group >= groups() || index < 0 || index >= kQualities)
        return;
    // The group's current stored code goes along with the index.
    working().setQuality(group, encoding::qualityStored(index, working().quality(group)));
}

int RecordConfigPageLogic::rateIndex(std::size_t group) const
{
    return encoding::frameRateIndex(working().rate(group), facts().videoStandard);
}

void RecordConfigPageLogic::setRateIndex(std::size_t group, int index)
{
    if (group >= groups())
        return;
    // The index is not range-checked here; frameRateStored decides what an index outside the list
    // becomes.
    working().setRate(group, encoding::frameRateStored(index, facts().videoStandard));
}

void RecordConfigPageLogic::loadWorkingCopy()
{
    // Must come first, so that working() holds the section as read before it is normalised.
    MenuPageLogic::loadWorkingCopy();
    // What the page shows is what it writes: the switch as 1 or 0, each
    // group's rate as its list entry.
    setOverwrite(working().overwrite() != 0);
    // Each rate is written back through its own list index, so a stored rate missing from the list
    // is replaced by the entry rateIndex maps it to.
    for (std::size_t g = 0; g < groups(); ++g)
        setRateIndex(g, rateIndex(g));
}

} // namespace vordel::remotesetup
