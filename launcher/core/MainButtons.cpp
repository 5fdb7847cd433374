/*
 * Looks up a main-window button by control ID with a linear search over the fixed button table.
 */
#include "launcher/core/MainButtons.h"

#include <algorithm>

namespace vordel::launcher {

const MainButton* mainButton(int controlId)
{
    const auto found = std::ranges::find(kMainButtons, controlId, &MainButton::controlId);
    return found == kMainButtons.end() ? nullptr : &*found;
}

} // namespace vordel::launcher
