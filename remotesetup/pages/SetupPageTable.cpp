/*
 * Creates page widgets by id. Each page has its own factory function, instantiated from
 * makeSetupPage for the page's class. This factory table is indexed by the same enum value as
 * kSetupPages, so each page receives its own table row, the environment and its parent tab
 * control.
 */
#include "remotesetup/pages/SetupPageTable.h"

#include "remotesetup/pages/CRemoteConfigActiveCameraDlg.h"
#include "remotesetup/pages/CRemoteConfigAlarmDlg.h"
#include "remotesetup/pages/CRemoteConfigBuzzerDlg.h"
#include "remotesetup/pages/CRemoteConfigTimeDateDlg.h"
#include "remotesetup/pages/CRemoteConfigEventPopDlg.h"
#include "remotesetup/pages/CRemoteConfigIntervalDlg.h"
#include "remotesetup/pages/CRemoteConfigPasswdDlg.h"
#include "remotesetup/pages/CRemoteRecordSetupDlg.h"
#include "remotesetup/pages/CRemoteRecordScheduleDlg.h"
#include "remotesetup/pages/CRemoteRecordHolidayDlg.h"
#include "remotesetup/pages/CRemoteExternalAudioDlg.h"

#include <array>

namespace vordel::remotesetup {
namespace {

using SetupPageFactory = SetupPageWidget* (*)(const SetupPageInfo&, const SetupPageEnv&, QWidget*);

// One factory per page, in the order of kSetupPages.
const std::array<SetupPageFactory, kSetupPageCount> kFactories{
    &makeSetupPage<CRemoteConfigActiveCameraDlg>,
    &makeSetupPage<CRemoteConfigAlarmDlg>,
    &makeSetupPage<CRemoteConfigBuzzerDlg>,
    &makeSetupPage<CRemoteConfigTimeDateDlg>,
    &makeSetupPage<CRemoteConfigEventPopDlg>,
    &makeSetupPage<CRemoteConfigIntervalDlg>,
    &makeSetupPage<CRemoteConfigPasswdDlg>,
    &makeSetupPage<CRemoteRecordSetupDlg>,
    &makeSetupPage<CRemoteRecordScheduleDlg>,
    &makeSetupPage<CRemoteRecordHolidayDlg>,
    &makeSetupPage<CRemoteExternalAudioDlg>,
};

} // namespace

SetupPageWidget* createSetupPage(SetupPageId id, const SetupPageEnv& env, QWidget* parent)
{
    const auto index = static_cast<std::size_t>(id);
    // Both arrays are indexed alike: the factory at position 3 (CRemoteConfigTimeDateDlg) receives
    // kSetupPages[3], the DateTime row. Reordering one array without the other would give a page
    // another page's captions and numbers. The widget is created with `parent` as its parent.
    return kFactories[index](kSetupPages[index], env, parent);
}

} // namespace vordel::remotesetup
