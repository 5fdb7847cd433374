#pragma once

#include "remotesetup/pages/PlaceholderPage.h"

namespace vordel::remotesetup {

// The camera page is not written yet: its tab shows the page's frame and caption.
// Replace this alias with the page's class (see README.md, "Adding a page").
using CRemoteConfigActiveCameraDlg = PlaceholderPage;

} // namespace vordel::remotesetup
