#pragma once

#include "remotesetup/pages/AlarmPageLogic.h"
#include "remotesetup/pages/CameraListPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vordel::remotesetup {

class StepOnlySpinBox;

// The alarm page (dialog 281): per camera, chosen in the camera list, the
// relay output, the alarm input type and the alarm duration (5..99 s, set
// with the arrows only). Recorders of types 1, 2 and 5 have no relay row.
// Its decisions are AlarmPageLogic's.
class CRemoteConfigAlarmDlg final : public CameraListPage {
    Q_OBJECT
public:
    CRemoteConfigAlarmDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    AlarmPageLogic& page() { return logicAs<AlarmPageLogic>(); }
    void placeRows();
    void selectCamera(int camera) override;
    // Shows the current camera as a camera change does: relay box checked,
    // its input type (list on), its duration.
    void showCamera() override;
    void onRelayClicked(bool checked);
    void onInputTypeChosen(int index);
    void onDurationChanged(int seconds);

    QLabel* m_relayLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QLabel* m_inputLabel = nullptr;
    QCheckBox* m_relay = nullptr;
    StepOnlySpinBox* m_duration = nullptr;
    QComboBox* m_inputTypes = nullptr;
};

} // namespace vordel::remotesetup
