/*
 * Shows the four buzzer switches as label and check-box rows, in BuzzerPageLogic::kEvents order,
 * and stores each click in the logic. Row r uses caption kRowCaptions[r] and event kEvents[r]. A
 * click stores the switch, recaptions the box ON or OFF and marks the page changed.
 */
#include "remotesetup/pages/CRemoteConfigBuzzerDlg.h"

#include "remotesetup/pages/PageControls.h"

#include <QCheckBox>
#include <QLabel>

namespace vordel::remotesetup {
namespace {

// Labels take the left 260 pixels; the boxes start at x 320.
constexpr int kLabelWidth = 260;
constexpr int kBoxX = 320;
constexpr int kBoxWidth = 120;

} // namespace

CRemoteConfigBuzzerDlg::CRemoteConfigBuzzerDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<BuzzerPageLogic>(env.session), parent)
{
    for (std::size_t row = 0; row < kRows; ++row) {
        // Row r gets ids 3101+r and 3105+r; the four rows fill each range exactly.
        const int offset = static_cast<int>(row);
        m_labels[row] = pagecontrols::label(this, 3101 + offset, pagecontrols::labelRow(offset, kLabelWidth));
        m_boxes[row] = pagecontrols::checkBox(this, QStringLiteral("Buzzer"), 3105 + offset,
                                              pagecontrols::controlRow(offset, kBoxWidth, kBoxX));
        connect(m_boxes[row], &QCheckBox::clicked, this, [this, row](bool checked) { onBoxClicked(row, checked); });
    }
}

void CRemoteConfigBuzzerDlg::showValues()
{
    for (std::size_t row = 0; row < kRows; ++row) {
        m_labels[row]->setText(skinText(BuzzerPageLogic::kRowCaptions[row]));
        m_boxes[row]->setChecked(page().on(BuzzerPageLogic::kEvents[row]));
        // The caption reads the box's checked state, so it follows setChecked.
        showBoxCaption(row);
    }
}

void CRemoteConfigBuzzerDlg::onBoxClicked(std::size_t row, bool checked)
{
    page().setOn(BuzzerPageLogic::kEvents[row], checked);
    showBoxCaption(row);
    // Noted only after the logic holds the new value.
    noteUserChange();
}

void CRemoteConfigBuzzerDlg::showBoxCaption(std::size_t row)
{
    m_boxes[row]->setText(QString::fromStdU16String(BuzzerPageLogic::boxText(env().skin, m_boxes[row]->isChecked())));
}

} // namespace vordel::remotesetup
