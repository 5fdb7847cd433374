#include "remotesetup/pages/CRemoteConfigIntervalDlg.h"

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

struct IntervalRow {
    SwitchingInterval which;
    std::uint32_t labelId;
    std::uint16_t caption;
    std::uint32_t editId;
};

constexpr std::array<IntervalRow, 3> kIntervalRows{{
    {SwitchingInterval::Sequence, 3142, 162, 3149},
    {SwitchingInterval::Pip, 3143, 163, 3150},
    {SwitchingInterval::Spot, 3144, 164, 3151},
}};

} // namespace

CRemoteConfigIntervalDlg::CRemoteConfigIntervalDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<IntervalPageLogic>(env.session), parent)
{
    using namespace grid;
    captionLabel(this, skinText(161), 3141, heading(40));
    for (std::size_t i = 0; i < kIntervalRows.size(); ++i) {
        const IntervalRow& row = kIntervalRows[i];
        const int y = kIntervalTop + static_cast<int>(i) * kRowStep;
        captionLabel(this, skinText(row.caption), row.labelId, label(y));
        auto* spin =
            new StepSpinBox(IntervalPageLogic::kIntervalMin, IntervalPageLogic::kIntervalMax, groupBox(), this);
        spin->setObjectName(QStringLiteral("Edit%1").arg(row.editId));
        spin->setGeometry(field(y, kSpinWidth));
        connect(spin, &QSpinBox::valueChanged, this,
                [this, which = row.which](int seconds) { onIntervalChanged(which, seconds); });
        m_intervals[i] = spin;
    }

    // The event update row and the time-out row share their place: a
    // recorder type shows one of them.
    m_eventRows = {captionLabel(this, skinText(165), 3145, heading(kLowerHeadingTop)),
                   captionLabel(this, skinText(166), 3146, label(kLowerRowTop))};
    m_eventUpdate = new StepSpinBox(IntervalPageLogic::kEventUpdateShownMin, IntervalPageLogic::kEventUpdateShownMax,
                                    groupBox(), this);
    m_eventUpdate->setObjectName(QStringLiteral("Edit3152"));
    m_eventUpdate->setGeometry(field(kLowerRowTop, kSpinWidth));
    connect(m_eventUpdate, &QSpinBox::valueChanged, this, &CRemoteConfigIntervalDlg::onEventUpdateChanged);

    m_timeoutRows = {captionLabel(this, skinText(167), 3147, heading(kLowerHeadingTop)),
                     captionLabel(this, skinText(168), 3148, label(kLowerRowTop))};
    m_timeout = new QComboBox(this);
    m_timeout->setObjectName(QStringLiteral("List3153"));
    m_timeout->setGeometry(field(kLowerRowTop, kListWidth));
    for (const char* text : kTimeoutTexts)
        m_timeout->addItem(QString::fromLatin1(text));
    connect(m_timeout, &QComboBox::currentIndexChanged, this, &CRemoteConfigIntervalDlg::onTimeoutChosen);
}

void CRemoteConfigIntervalDlg::showValues()
{
    IntervalPageLogic& logic = page();
    const bool eventRows = logic.rows() == IntervalRows::EventUpdate;
    for (QLabel* row : m_eventRows)
        row->setVisible(eventRows);
    m_eventUpdate->setVisible(eventRows);
    for (QLabel* row : m_timeoutRows)
        row->setVisible(!eventRows);
    m_timeout->setVisible(!eventRows);

    for (std::size_t i = 0; i < kIntervalRows.size(); ++i)
        m_intervals[i]->setValue(logic.interval(kIntervalRows[i].which));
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
