/*
 * Builds the event popup page on top of CameraListPage: the constructor places the camera list,
 * three captions, three check boxes and a dwell spin box, and connects each control to its own
 * handler. Each handler writes the operator's choice into EventPopupPageLogic and calls
 * noteUserChange. The box handlers also redraw through showCamera, so the captions and enabled
 * states follow the new value. showValues sets the captions and gives the camera list its count
 * and current camera. All state lives in the logic; the widgets only mirror it.
 */
#include "remotesetup/pages/CRemoteConfigEventPopDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageText.h"
#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QCheckBox>
#include <QLabel>

namespace vordel::remotesetup {
namespace {

using pagecontrols::controlRow;
using pagecontrols::labelRow;
constexpr int kBoxWidth = 150;
// Puts the motion box on the alarm box's row, to its right: the control column start plus the box
// width plus a 20-pixel gap.
constexpr int kMotionX = pagecontrols::kControlX + kBoxWidth + 20;

} // namespace

CRemoteConfigEventPopDlg::CRemoteConfigEventPopDlg(const SetupPageInfo& info, const SetupPageEnv& env,
                                                   QWidget* parent)
    : CameraListPage(info, env, std::make_unique<EventPopupPageLogic>(env.session), parent)
{
    makeCameraList(3161, 3165);
    m_popupLabel = pagecontrols::label(this, 3162, labelRow(1));
    m_eventLabel = pagecontrols::label(this, 3163, labelRow(2));
    m_dwellLabel = pagecontrols::label(this, 3164, labelRow(3));
    m_popup = pagecontrols::checkBox(this, QStringLiteral("Popup"), 3166, controlRow(1, kBoxWidth));
    m_alarm = pagecontrols::checkBox(this, QStringLiteral("AlarmEvent"), 3167, controlRow(2, kBoxWidth));
    m_motion = pagecontrols::checkBox(this, QStringLiteral("MotionEvent"), 3168, controlRow(2, kBoxWidth, kMotionX));
    // The spin box range comes from the logic's dwell bounds, so the widget can't offer a value
    // outside what the logic accepts.
    m_dwell = pagecontrols::placed<StepOnlySpinBox>(this, QStringLiteral("Dwell"), 3170, controlRow(3, 90),
                                                    EventPopupPageLogic::kMinDwell, EventPopupPageLogic::kMaxDwell);

    connect(m_popup, &QCheckBox::clicked, this, &CRemoteConfigEventPopDlg::onPopupClicked);
    connect(m_alarm, &QCheckBox::clicked, this, &CRemoteConfigEventPopDlg::onAlarmClicked);
    connect(m_motion, &QCheckBox::clicked, this, &CRemoteConfigEventPopDlg::onMotionClicked);
    connect(m_dwell, &QSpinBox::valueChanged, this, &CRemoteConfigEventPopDlg::onDwellChanged);
}

void CRemoteConfigEventPopDlg::showValues()
{
    m_popupLabel->setText(skinText(EventPopupPageLogic::kCaptionPopup));
    m_eventLabel->setText(skinText(EventPopupPageLogic::kCaptionEvent));
    m_dwellLabel->setText(skinText(EventPopupPageLogic::kCaptionDwell));
    showCameraList(EventPopupPageLogic::kCaptionChannel, page().cameraCount(), page().camera());
}

void CRemoteConfigEventPopDlg::showCamera()
{
    const SetupSkin& skin = env().skin;
    m_popup->setChecked(page().popup());
    // The popup caption is an on/off text that depends on the state, so it is set again on every
    // redraw.
    m_popup->setText(QString::fromStdU16String(pagetext::onOff(skin, page().popup())));
    // One logic flag enables or disables the alarm and motion boxes together. Their checked state
    // and caption are still shown while disabled.
    m_alarm->setEnabled(page().eventsEnabled());
    m_motion->setEnabled(page().eventsEnabled());
    m_alarm->setChecked(page().alarmEvent());
    m_alarm->setText(QString::fromStdU16String(
        EventPopupPageLogic::eventText(skin, EventPopupPageLogic::kCaptionAlarm, page().alarmEvent())));
    m_motion->setChecked(page().motionEvent());
    m_motion->setText(QString::fromStdU16String(
        EventPopupPageLogic::eventText(skin, EventPopupPageLogic::kCaptionMotion, page().motionEvent())));
    m_dwell->setValue(page().dwell());
}

void CRemoteConfigEventPopDlg::selectCamera(int camera)
{
    page().selectCamera(camera);
}

void CRemoteConfigEventPopDlg::onPopupClicked(bool checked)
{
    page().setPopup(checked);
    // showCamera redraws from the logic rather than from the clicked box, so the box, its caption
    // and the enabled states show what the logic now holds.
    showCamera();
    noteUserChange();
}

void CRemoteConfigEventPopDlg::onAlarmClicked(bool checked)
{
    page().setAlarmEvent(checked);
    showCamera();
    noteUserChange();
}

void CRemoteConfigEventPopDlg::onMotionClicked(bool checked)
{
    page().setMotionEvent(checked);
    showCamera();
    noteUserChange();
}

void CRemoteConfigEventPopDlg::onDwellChanged(int seconds)
{
    // No redraw: the spin box already shows the value the operator set, and no caption depends on
    // it.
    page().setDwell(seconds);
    noteUserChange();
}

} // namespace vordel::remotesetup
