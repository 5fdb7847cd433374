#pragma once

#include "remotesetup/pages/CameraPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vordel::remotesetup {

// The camera page (dialog 279): per camera the covert setting (live picture
// hidden on the recorder) and recording, four cameras at a time chosen in the
// group list. Its decisions are CameraPageLogic's.
class CRemoteConfigActiveCameraDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    static constexpr int kRows = CameraPageLogic::kCamerasPerGroup;

    CRemoteConfigActiveCameraDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    CameraPageLogic& page() { return logicAs<CameraPageLogic>(); }
    // Shows the rows of the current group (a row the recorder lacks is hidden).
    void showGroup();
    void showRowCaptions(int row);
    void onGroupChosen(int group);
    void onCovertClicked(int row, bool checked);
    void onRecordingClicked(int row, bool checked);

    QLabel* m_channelLabel = nullptr;
    QLabel* m_numberHead = nullptr;
    QLabel* m_covertHead = nullptr;
    QLabel* m_recordingHead = nullptr;
    QComboBox* m_groups = nullptr;
    std::array<QLineEdit*, kRows> m_numbers{};
    std::array<QCheckBox*, kRows> m_covert{};
    std::array<QCheckBox*, kRows> m_recordingOff{};
};

} // namespace vordel::remotesetup
