/*
 * Holds the fixed table that places each configuration page on its tab, with its captions, class
 * name and control numbers, and looks up a page's row by its id.
 */
#include "remotesetup/pages/SetupPageInfo.h"

namespace vordel::remotesetup {

// Rows must stay in SetupPageId order, because setupPageInfo indexes by the enum value. tabIndex
// counts up from 0 within each tab: RecordConfig, RecordSchedule and RecordHoliday are 0, 1 and 2
// on the Record tab.
const std::array<SetupPageInfo, kSetupPageCount> kSetupPages{{
    {SetupPageId::Camera, SetupTab::Configuration, 0, 21, 64, "CRemoteConfigActiveCameraDlg", 279, 3080, 3098},
    {SetupPageId::Alarm, SetupTab::Configuration, 1, 22, 80, "CRemoteConfigAlarmDlg", 281, 3120, 3130},
    {SetupPageId::Buzzer, SetupTab::Configuration, 2, 23, 96, "CRemoteConfigBuzzerDlg", 280, 3100, 3109},
    {SetupPageId::DateTime, SetupTab::Configuration, 3, 29, 128, "CRemoteConfigTimeDateDlg", 278, 3060, 3074},
    {SetupPageId::EventPopup, SetupTab::Configuration, 4, 25, 144, "CRemoteConfigEventPopDlg", 283, 3160, 3171},
    {SetupPageId::Interval, SetupTab::Configuration, 5, 26, 160, "CRemoteConfigIntervalDlg", 282, 3140, 3158},
    {SetupPageId::Password, SetupTab::Configuration, 6, 28, 192, "CRemoteConfigPasswdDlg", 284, 3180, 3190},
    {SetupPageId::RecordConfig, SetupTab::Record, 0, 30, 272, "CRemoteRecordSetupDlg", 285, 3210, 3229},
    {SetupPageId::RecordSchedule, SetupTab::Record, 1, 31, 288, "CRemoteRecordScheduleDlg", 286, 3240, 3248},
    {SetupPageId::RecordHoliday, SetupTab::Record, 2, 32, 304, "CRemoteRecordHolidayDlg", 287, 3270, 3279},
    {SetupPageId::Audio, SetupTab::External, 0, 33, 384, "CRemoteExternalAudioDlg", 289, 3350, 3367},
}};

const SetupPageInfo& setupPageInfo(SetupPageId id)
{
    // The enum value is the array index, so Audio (value 10) gives the last row; id must be one of
    // the 11 enumerators.
    return kSetupPages[static_cast<std::size_t>(id)];
}

} // namespace vordel::remotesetup
