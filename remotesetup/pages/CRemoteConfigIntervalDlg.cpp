/*
 * Builds the interval page. Three switching-interval spin boxes come from a row table. Below them
 * are two alternative rows at the same place, an event update spin box and a menu time-out list.
 * showValues shows one of the two by the logic's rows() value, then loads every control from
 * IntervalPageLogic. Each change handler returns early while the logic reports loading, so values
 * set under a Loading guard are not taken as edits. Otherwise it writes the value to the logic and
 * calls noteUserChange.
 */
#include "remotesetup/pages/CRemoteConfigIntervalDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageGrid.h"
#include "remotesetup/pages/StepSpinBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace vordel::remotesetup {
namespace {

constexpr int kSpinWidth = 80;
constexpr int kListWidth = 140;
constexpr int kIntervalTop = 76;
constexpr int kLowerHeadingTop = 206;
constexpr int kLowerRowTop = 242;

// The table order sets both the screen order and the index into m_intervals, which showValues
// reads back by the same index.
constexpr std::array<grid::CaptionedRow<SwitchingInterval>, 3> kIntervalRows{{
    {SwitchingInterval::Sequence, 3142, 162, 3149},
    {SwitchingInterval::Pip, 3143, 163, 3150},
    {SwitchingInterval::Spot, 3144, 164, 3151},
}};

} // namespace

CRemoteConfigIntervalDlg::CRemoteConfigIntervalDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<IntervalPageLogic>(env.session), parent)
{
    using namespace grid;
    pagecontrols::label(this, 3141, heading(40), skinText(161));
    for (std::size_t i = 0; i < kIntervalRows.size(); ++i) {
        const auto& row = kIntervalRows[i];
        // Each row sits kRowStep below the one before it: row 0 at 76, row 1 at 76 + kRowStep.
        const int y = kIntervalTop + static_cast<int>(i) * kRowStep;
        pagecontrols::label(this, row.labelId, label(y), skinText(row.caption));
        auto* spin = pagecontrols::placed<StepSpinBox>(this, QStringLiteral("Edit"), row.controlId, field(y, kSpinWidth),
                                                       IntervalPageLogic::kIntervalMin,
                                                       IntervalPageLogic::kIntervalMax, groupBox());
        // The lambda captures the row's key, so one handler serves all three boxes and knows which
        // interval changed.
        connect(spin, &QSpinBox::valueChanged, this,
                [this, which = row.key](int seconds) { onIntervalChanged(which, seconds); });
        m_intervals[i] = spin;
    }

    // The event update row and the time-out row share their place: a
    // recorder type shows one of them.
    m_eventRows = {pagecontrols::label(this, 3145, heading(kLowerHeadingTop), skinText(165)),
                   pagecontrols::label(this, 3146, label(kLowerRowTop), skinText(166))};
    // The range uses the logic's "shown" bounds, the same scale that eventUpdateShown and
    // eventUpdateEdited work in.
    m_eventUpdate = pagecontrols::placed<StepSpinBox>(this, QStringLiteral("Edit"), 3152, field(kLowerRowTop, kSpinWidth),
                                                      IntervalPageLogic::kEventUpdateShownMin,
                                                      IntervalPageLogic::kEventUpdateShownMax, groupBox());
    connect(m_eventUpdate, &QSpinBox::valueChanged, this, &CRemoteConfigIntervalDlg::onEventUpdateChanged);

    m_timeoutRows = {pagecontrols::label(this, 3147, heading(kLowerHeadingTop), skinText(167)),
                     pagecontrols::label(this, 3148, label(kLowerRowTop), skinText(168))};
    m_timeout = pagecontrols::list(this, QStringLiteral("List"), 3153, field(kLowerRowTop, kListWidth));
    // The list must keep kTimeoutTexts order, because timeoutIndex and setTimeoutIndex exchange
    // positions in this list.
    for (const char* text : kTimeoutTexts)
        m_timeout->addItem(QString::fromLatin1(text));
    connect(m_timeout, &QComboBox::currentIndexChanged, this, &CRemoteConfigIntervalDlg::onTimeoutChosen);
}

void CRemoteConfigIntervalDlg::showValues()
{
    IntervalPageLogic& logic = page();
    // Any rows() value other than EventUpdate shows the time-out rows, so exactly one of the two
    // sets is visible.
    const bool eventRows = logic.rows() == IntervalRows::EventUpdate;
    for (QLabel* row : m_eventRows)
        row->setVisible(eventRows);
    m_eventUpdate->setVisible(eventRows);
    for (QLabel* row : m_timeoutRows)
        row->setVisible(!eventRows);
    m_timeout->setVisible(!eventRows);

    for (std::size_t i = 0; i < kIntervalRows.size(); ++i)
        m_intervals[i]->setValue(logic.interval(kIntervalRows[i].key));
    m_eventUpdate->setValue(logic.eventUpdateShown());
    m_timeout->setCurrentIndex(logic.timeoutIndex());
}

void CRemoteConfigIntervalDlg::onIntervalChanged(SwitchingInterval which, int seconds)
{
    if (page().loading())
        return;
    page().setInterval(which, seconds);
    noteUserChange();
}

void CRemoteConfigIntervalDlg::onEventUpdateChanged(int shown)
{
    if (page().loading())
        return;
    // The logic may keep a value other than the one entered. In that case the box is set back to
    // the kept value under a Loading guard, so the valueChanged that follows returns at the
    // loading check instead of coming back here. For example, if the logic keeps 5 for a shown 7,
    // the box moves to 5 without a second edit.
    const int kept = page().eventUpdateEdited(shown);
    noteUserChange();
    if (kept != shown) {
        SetupPageLogic::Loading loading(page());
        m_eventUpdate->setValue(kept);
    }
}

void CRemoteConfigIntervalDlg::onTimeoutChosen(int index)
{
    if (page().loading())
        return;
    page().setTimeoutIndex(index);
    noteUserChange();
}

} // namespace vordel::remotesetup
