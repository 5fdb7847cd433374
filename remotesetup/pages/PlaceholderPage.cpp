/*
 * Builds the placeholder page by giving SetupPageWidget a new PlaceholderPageLogic bound to the
 * environment's session, passed as a std::unique_ptr.
 */
#include "remotesetup/pages/PlaceholderPage.h"

#include "remotesetup/pages/PlaceholderPageLogic.h"

namespace vordel::remotesetup {

PlaceholderPage::PlaceholderPage(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<PlaceholderPageLogic>(env.session), parent)
{
}

} // namespace vordel::remotesetup
