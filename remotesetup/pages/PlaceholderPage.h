#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

namespace vordel::remotesetup {

// A page that is not written yet: its frame and caption, UPDATE never on.
// The page table creates one wherever a page header still names it.
class PlaceholderPage final : public SetupPageWidget {
    Q_OBJECT
public:
    PlaceholderPage(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);
};

} // namespace vordel::remotesetup
