#pragma once

#include "remotesetup/pages/RecordConfigPageLogic.h"
#include "remotesetup/pages/SetupPageWidget.h"

class QCheckBox;
class QComboBox;

namespace vordel::remotesetup {

// The record configuration page (tab "Record Configuration"): the overwrite
// switch and, per group of four cameras, the recording quality and frame rate.
class CRemoteRecordSetupDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    CRemoteRecordSetupDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

protected:
    void showValues() override;

private:
    RecordConfigPageLogic& page() { return logicAs<RecordConfigPageLogic>(); }
    std::size_t currentGroup() const;
    void showGroup();
    void showOverwrite();
    void onOverwriteClicked(bool checked);
    void onGroupChosen();
    void onQualityChosen(int index);
    void onRateChosen(int index);

    QCheckBox* m_overwrite = nullptr;
    QComboBox* m_groups = nullptr;
    QComboBox* m_quality = nullptr;
    QComboBox* m_rate = nullptr;
};

} // namespace vordel::remotesetup
