#pragma once

#include "remotesetup/pages/BuzzerPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QCheckBox;
class QLabel;

namespace vordel::remotesetup {

// The buzzer page (dialog 280): four switches, whether the recorder beeps on
// a key press, a video loss, an alarm and a motion detection. Its decisions
// are BuzzerPageLogic's.
class CRemoteConfigBuzzerDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kRows = BuzzerPageLogic::kEvents.size();

    CRemoteConfigBuzzerDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    BuzzerPageLogic& page() { return logicAs<BuzzerPageLogic>(); }
    void onBoxClicked(std::size_t row, bool checked);
    void showBoxCaption(std::size_t row);

    std::array<QLabel*, kRows> m_labels{};
    std::array<QCheckBox*, kRows> m_boxes{};
};

} // namespace vordel::remotesetup
