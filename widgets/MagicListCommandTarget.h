#pragma once

class QAction;

namespace vordel::widgets {

// The window that serves the sortable list's context menu: it says whether
// each item is enabled and checked before the menu shows, and runs the
// command the operator picks.
class MagicListCommandTarget {
public:
    virtual ~MagicListCommandTarget() = default;
    // Sets `action`'s enabled and checked state for the menu about to show.
    virtual void updateCommand(QAction& action) = 0;
    virtual void runCommand(QAction& action) = 0;
};

} // namespace vordel::widgets
