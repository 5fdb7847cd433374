/*
 * Lays out the alarm page's camera list, relay box, input-type list and duration spin box, and
 * wires them to AlarmPageLogic. showValues sets the captions, fills the input list, places the
 * rows and shows the camera list. A camera choice goes to the logic through selectCamera, and
 * showCamera then redraws that camera's values. Each user edit is stored in the logic first and
 * then noted as a change.
 */
#include "remotesetup/pages/CRemoteConfigAlarmDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageText.h"
#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace vordel::remotesetup {
namespace {

using pagecontrols::labelRow;

// The page's controls are 190 wide unless a row says otherwise.
QRect controlRow(int row, int width = 190)
{
    return pagecontrols::controlRow(row, width);
}

} // namespace

CRemoteConfigAlarmDlg::CRemoteConfigAlarmDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : CameraListPage(info, env, std::make_unique<AlarmPageLogic>(env.session), parent)
{
    makeCameraList(3121, 3125);
    m_relayLabel = pagecontrols::label(this, 3122, labelRow(1));
    m_durationLabel = pagecontrols::label(this, 3123, labelRow(3));
    m_inputLabel = pagecontrols::label(this, 3124, labelRow(2));
    m_relay = pagecontrols::checkBox(this, QStringLiteral("Relay"), 3126, controlRow(1));
    m_inputTypes = pagecontrols::list(this, QStringLiteral("InputType"), 3129, controlRow(2));
    // The duration box is 90 wide and bounded to 5..99, the same range the logic clamps to.
    m_duration = pagecontrols::placed<StepOnlySpinBox>(this, QStringLiteral("Duration"), 3127, controlRow(3, 90),
                                                       AlarmPageLogic::kMinDuration, AlarmPageLogic::kMaxDuration);

    connect(m_relay, &QCheckBox::clicked, this, &CRemoteConfigAlarmDlg::onRelayClicked);
    connect(m_inputTypes, &QComboBox::activated, this, &CRemoteConfigAlarmDlg::onInputTypeChosen);
    connect(m_duration, &QSpinBox::valueChanged, this, &CRemoteConfigAlarmDlg::onDurationChanged);
}

void CRemoteConfigAlarmDlg::showValues()
{
    m_relayLabel->setText(skinText(AlarmPageLogic::kCaptionRelay));
    m_durationLabel->setText(skinText(AlarmPageLogic::kCaptionDuration));
    m_inputLabel->setText(skinText(AlarmPageLogic::kCaptionInput));
    // The relay box always reads ON, whatever its state.
    m_relay->setText(QString::fromStdU16String(pagetext::onOff(env().skin, true)));
    m_inputTypes->clear();
    for (int type = 0; type < AlarmPageLogic::kInputTypes; ++type)
        m_inputTypes->addItem(skinText(static_cast<std::uint16_t>(AlarmPageLogic::kCaptionFirstInput + type)));
    placeRows();
    showCameraList(AlarmPageLogic::kCaptionChannel, page().cameraCount(), page().camera());
}

void CRemoteConfigAlarmDlg::placeRows()
{
    const bool relay = page().relayRowShown();
    m_relayLabel->setVisible(relay);
    m_relay->setVisible(relay);
    // Without the relay row, input type and duration move up from rows 2 and 3 to rows 1 and 2.
    const int inputRow = relay ? 2 : 1;
    m_inputLabel->setGeometry(labelRow(inputRow));
    m_inputTypes->setGeometry(controlRow(inputRow));
    m_durationLabel->setGeometry(labelRow(inputRow + 1));
    m_duration->setGeometry(controlRow(inputRow + 1, 90));
}

void CRemoteConfigAlarmDlg::showCamera()
{
    m_relay->setChecked(true);
    // -1 leaves the list unselected when the stored code has no entry.
    m_inputTypes->setCurrentIndex(page().inputType().value_or(-1));
    m_inputTypes->setEnabled(true);
    m_duration->setValue(page().duration());
}

void CRemoteConfigAlarmDlg::selectCamera(int camera)
{
    page().selectCamera(camera);
}

void CRemoteConfigAlarmDlg::onRelayClicked(bool checked)
{
    // The relay is stored as 1 whatever the box state; `checked` only enables or disables the
    // input list.
    page().relayClicked();
    m_inputTypes->setEnabled(checked);
    noteUserChange();
}

void CRemoteConfigAlarmDlg::onInputTypeChosen(int index)
{
    page().setInputType(index);
    noteUserChange();
}

void CRemoteConfigAlarmDlg::onDurationChanged(int seconds)
{
    page().setDuration(seconds);
    noteUserChange();
}

} // namespace vordel::remotesetup
