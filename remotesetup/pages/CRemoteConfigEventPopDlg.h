#pragma once

#include "remotesetup/pages/EventPopupPageLogic.h"
#include "remotesetup/pages/CameraListPage.h"

class QCheckBox;
class QLabel;

namespace vordel::remotesetup {

class StepOnlySpinBox;

// The event popup page (dialog 283): per camera, chosen in the camera list,
// whether an event pops it up on the recorder's monitor, for alarm and motion
// events, and the dwell time (1..99 s, set with the arrows only). Its
// decisions are EventPopupPageLogic's.
class CRemoteConfigEventPopDlg final : public CameraListPage {
    Q_OBJECT
public:
    CRemoteConfigEventPopDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    EventPopupPageLogic& page() { return logicAs<EventPopupPageLogic>(); }
    void selectCamera(int camera) override;
    // The current camera's boxes, their captions and its dwell time.
    void showCamera() override;
    void onPopupClicked(bool checked);
    void onAlarmClicked(bool checked);
    void onMotionClicked(bool checked);
    void onDwellChanged(int seconds);

    QLabel* m_popupLabel = nullptr;
    QLabel* m_eventLabel = nullptr;
    QLabel* m_dwellLabel = nullptr;
    QCheckBox* m_popup = nullptr;
    QCheckBox* m_alarm = nullptr;
    QCheckBox* m_motion = nullptr;
    StepOnlySpinBox* m_dwell = nullptr;
};

} // namespace vordel::remotesetup
