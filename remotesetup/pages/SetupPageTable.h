#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

namespace vordel::remotesetup {

// Creates the page `id` as a child of `parent` (its tab control), with the
// class the page table names for it.
SetupPageWidget* createSetupPage(SetupPageId id, const SetupPageEnv& env, QWidget* parent);

} // namespace vordel::remotesetup
