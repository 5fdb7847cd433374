#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

namespace vordel::remotesetup {

class SchedulePageLogic;
class ScheduleGridCtrl;
struct ScheduleBlock;
enum class ScheduleBox : std::uint8_t;

// The record schedule page: the camera group, the four brush boxes, the
// 8 x 25 grid painted on button release, and the legend in the recorder
// type's colours. Its decisions are SchedulePageLogic's.
class CRemoteRecordScheduleDlg final : public SetupPageWidget {
    Q_OBJECT
public:
    CRemoteRecordScheduleDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent);

    QComboBox* groupList() const { return m_groups; }
    QCheckBox* box(ScheduleBox box) const;
    ScheduleGridCtrl* grid() const { return m_grid; }
    // The legend labels, by control number 4104..4110.
    QLabel* legendLabel(int controlId) const;

protected:
    void showValues() override;

private:
    SchedulePageLogic& schedule();
    void showBoxes();
    void showGrid();
    void showLegend();
    void onBoxClicked(ScheduleBox box);
    void onGroupChosen(int index);
    void onBlockReleased(const ScheduleBlock& block);

    QLabel* m_channelLabel;
    QComboBox* m_groups;
    std::array<QCheckBox*, 4> m_boxes{};
    ScheduleGridCtrl* m_grid;
    std::array<QLabel*, 7> m_legend{};
};

} // namespace vordel::remotesetup
