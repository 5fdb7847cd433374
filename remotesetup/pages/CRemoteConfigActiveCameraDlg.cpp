/*
 * Builds the camera page: a group list, three column headings and kRows rows, each holding a
 * read-only camera number, a covert box and a recording box. showValues fills the captions and the
 * group list from CameraPageLogic, then showGroup fills the rows of the chosen group. A click on a
 * row's box writes the value for camera group × kCamerasPerGroup + row to the logic. It then
 * refreshes that box's caption and marks the page changed. Choosing a group only redisplays the
 * rows, under a Loading guard.
 */
#include "remotesetup/pages/CRemoteConfigActiveCameraDlg.h"

#include "remotesetup/pages/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vordel::remotesetup {
namespace {

using pagecontrols::kLabelX;
using pagecontrols::kRowHeight;
// Layout in pixels: the x of the two box columns, the fixed rows, and the step from one camera row
// to the next.
constexpr int kCovertX = 240;
constexpr int kRecordingX = 420;
constexpr int kColumnWidth = 170;
constexpr int kChannelRowY = 50;
constexpr int kHeadRowY = 110;
constexpr int kFirstCameraRowY = 150;
constexpr int kCameraRowStep = 45;

} // namespace

CRemoteConfigActiveCameraDlg::CRemoteConfigActiveCameraDlg(const SetupPageInfo& info, const SetupPageEnv& env,
                                                           QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<CameraPageLogic>(env.session), parent)
{
    m_channelLabel = pagecontrols::label(this, 3081, {kLabelX, kChannelRowY, 180, kRowHeight});
    m_groups = pagecontrols::list(this, QStringLiteral("GroupList"), 3085,
                                  {kCovertX, kChannelRowY, kColumnWidth, kRowHeight});
    connect(m_groups, &QComboBox::activated, this, &CRemoteConfigActiveCameraDlg::onGroupChosen);

    m_numberHead = pagecontrols::label(this, 3082, {kLabelX, kHeadRowY, kColumnWidth, kRowHeight});
    m_covertHead = pagecontrols::label(this, 3083, {kCovertX, kHeadRowY, kColumnWidth, kRowHeight});
    m_recordingHead = pagecontrols::label(this, 3084, {kRecordingX, kHeadRowY, kColumnWidth, kRowHeight});

    for (int row = 0; row < kRows; ++row) {
        const int y = kFirstCameraRowY + row * kCameraRowStep;
        // Row r takes ids 3086+r, 3090+r and 3094+r, so the three ranges stay apart only while
        // kRows is at most 4.
        m_numbers[row] = pagecontrols::placed<QLineEdit>(this, QStringLiteral("CameraNumber"), 3086 + row,
                                                         {kLabelX, y, 120, kRowHeight});
        // The numbers are for display only: they cannot be edited or take focus.
        m_numbers[row]->setReadOnly(true);
        m_numbers[row]->setFocusPolicy(Qt::NoFocus);

        m_covert[row] = pagecontrols::checkBox(this, QStringLiteral("Covert"), 3090 + row,
                                               {kCovertX, y, kColumnWidth, kRowHeight});
        // The row is captured by value so each box reports its own row.
        connect(m_covert[row], &QCheckBox::clicked, this, [this, row](bool checked) { onCovertClicked(row, checked); });

        m_recordingOff[row] = pagecontrols::checkBox(this, QStringLiteral("Recording"), 3094 + row,
                                                     {kRecordingX, y, kColumnWidth, kRowHeight});
        connect(m_recordingOff[row], &QCheckBox::clicked, this,
                [this, row](bool checked) { onRecordingClicked(row, checked); });
    }
}

void CRemoteConfigActiveCameraDlg::showValues()
{
    m_channelLabel->setText(skinText(CameraPageLogic::kCaptionChannel));
    m_numberHead->setText(skinText(CameraPageLogic::kCaptionChannelId));
    m_covertHead->setText(skinText(CameraPageLogic::kCaptionCovertHead));
    m_recordingHead->setText(skinText(CameraPageLogic::kCaptionRecHead));
    // Cleared and refilled on each show so the entries follow the page's current group count and
    // captions.
    m_groups->clear();
    for (int group = 0; group < page().groupCount(); ++group)
        m_groups->addItem(QString::fromStdU16String(page().groupText(env().skin, group)));
    m_groups->setCurrentIndex(page().group());
    showGroup();
}

void CRemoteConfigActiveCameraDlg::showGroup()
{
    const int first = page().group() * CameraPageLogic::kCamerasPerGroup;
    const int present = page().camerasIn(page().group());
    for (int row = 0; row < kRows; ++row) {
        // Rows past the cameras in the group are hidden; a group holding 2 cameras shows only rows
        // 0 and 1.
        const bool shown = row < present;
        m_numbers[row]->setVisible(shown);
        m_covert[row]->setVisible(shown);
        m_recordingOff[row]->setVisible(shown);
        const int camera = first + row;
        m_numbers[row]->setText(QString::fromStdU16String(CameraPageLogic::cameraNumberText(env().skin, camera)));
        m_covert[row]->setChecked(page().covert(camera));
        m_recordingOff[row]->setChecked(page().recordingOff(camera));
        showRowCaptions(row);
    }
}

void CRemoteConfigActiveCameraDlg::showRowCaptions(int row)
{
    // Captions come from the box's checked state, so this must run after setChecked.
    m_covert[row]->setText(
        QString::fromStdU16String(CameraPageLogic::covertText(env().skin, m_covert[row]->isChecked())));
    m_recordingOff[row]->setText(
        QString::fromStdU16String(CameraPageLogic::recordingText(env().skin, m_recordingOff[row]->isChecked())));
}

void CRemoteConfigActiveCameraDlg::onGroupChosen(int group)
{
    // Showing a group is the page's own doing: nothing counts as a change.
    SetupPageLogic::Loading loading(page());
    // The guard lasts to the end of this function, so it covers both the group change and the
    // redisplay of the boxes.
    page().selectGroup(group);
    showGroup();
}

void CRemoteConfigActiveCameraDlg::onCovertClicked(int row, bool checked)
{
    // With four cameras per group, group 2 row 1 is camera 9.
    page().setCovert(page().group() * CameraPageLogic::kCamerasPerGroup + row, checked);
    showRowCaptions(row);
    // Called only after the value is stored and the caption redrawn.
    noteUserChange();
}

void CRemoteConfigActiveCameraDlg::onRecordingClicked(int row, bool checked)
{
    page().setRecordingOff(page().group() * CameraPageLogic::kCamerasPerGroup + row, checked);
    showRowCaptions(row);
    noteUserChange();
}

} // namespace vordel::remotesetup
