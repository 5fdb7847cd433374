#pragma once

#include "remotesetup/pages/AudioPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <vector>

class QCheckBox;
class QComboBox;

namespace vordel::remotesetup {

class StepSpinBox;

// The audio page (tab "Audio"): the microphone level and mute (not on
// recorder types 1..5) and, per audio channel, the output level and mute (no
// mute box on types 2 and 3). Levels change only through their arrows, 0..170.
class CRemoteExternalAudioDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    CRemoteExternalAudioDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    AudioPageLogic& page() { return logicAs<AudioPageLogic>(); }
    std::size_t currentChannel() const;
    void placeRows(bool microphone);
    void showChannel();
    void onChannelChosen();

    std::vector<QWidget*> m_micRows;    // heading 3351, label 3353, edit 3357, mute 3360
    std::vector<QWidget*> m_audioRows;  // heading 3352, labels 3354 and 3356, list, edit 3359, mute 3362
    StepSpinBox* m_mic = nullptr;
    QCheckBox* m_micMute = nullptr;
    QComboBox* m_channels = nullptr;
    StepSpinBox* m_output = nullptr;
    QCheckBox* m_outputMute = nullptr;
};

} // namespace vordel::remotesetup
