/*
 * Builds the record schedule page on SchedulePageLogic: a group list, four brush check boxes, the
 * schedule grid and seven legend labels. The grid's colours and the legend come from
 * ScheduleColours for the recorder type in the page's facts. A box click goes to the logic's
 * brush, and then every box is redrawn from the brush. A released block is painted by the logic
 * and the whole grid is redrawn. Choosing a group redraws the grid under the loading guard, and
 * showValues sets the captions, refills the group list, then draws the legend, boxes and grid.
 */
#include "remotesetup/pages/CRemoteRecordScheduleDlg.h"

#include "remotesetup/pages/PageText.h"
#include "remotesetup/pages/ScheduleColours.h"
#include "remotesetup/pages/ScheduleGridCtrl.h"
#include "remotesetup/pages/SchedulePageLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace vordel::remotesetup {
namespace {

// Boxes in the order of ScheduleBox: control number, caption, place.
struct BoxPlace {
    int controlId;
    std::uint16_t caption;
    QRect rect;
};
constexpr std::array<BoxPlace, 4> kBoxes{{
    {3243, scheduleCaption::kAlarmBox, {24, 66, 84, 24}},
    {3244, scheduleCaption::kMotionBox, {110, 66, 92, 24}},
    {3245, scheduleCaption::kContinuousBox, {204, 66, 118, 24}},
    {3246, scheduleCaption::kNoneBox, {324, 66, 72, 24}},
}};

// Legend labels 4104..4110 and the caption each shows.
constexpr std::array<std::uint16_t, 7> kLegendCaptions{293, 294, 295, 297, 299, 298, 296};
constexpr int kFirstLegendId = 4104;
// Three columns at the right: the first row fills them, the second (two
// labels) takes the last two, clear of the brush boxes.
constexpr std::array<int, 3> kLegendColumns{282, 399, 516};
// Columns are 117 pixels apart, so a 111-pixel label leaves a 6-pixel gap; a second-row label at x
// 399 starts just right of the last brush box, which ends at x 396.
constexpr int kLegendWidth = 111;
constexpr std::array<int, 2> kLegendTop{36, 66};

constexpr QRect kChannelLabelRect{24, 36, 88, 24};
constexpr QRect kGroupListRect{114, 36, 150, 24};
constexpr QPoint kGridOrigin{18, 100};

QColor qColour(const ScheduleRgb& c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

CRemoteRecordScheduleDlg::CRemoteRecordScheduleDlg(const SetupPageInfo& info, const SetupPageEnv& env,
                                                   QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<SchedulePageLogic>(env.session), parent),
      m_channelLabel(new QLabel(this)), m_groups(new QComboBox(this)), m_grid(new ScheduleGridCtrl(this))
{
    m_channelLabel->setObjectName(QStringLiteral("Label3241"));
    m_channelLabel->setGeometry(kChannelLabelRect);
    m_groups->setObjectName(QStringLiteral("GroupList3242"));
    m_groups->setGeometry(kGroupListRect);
    connect(m_groups, &QComboBox::activated, this, &CRemoteRecordScheduleDlg::onGroupChosen);

    // Box i is the ScheduleBox with value i, so each lambda reports its own box, and box() indexes
    // m_boxes the same way.
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QStringLiteral("Box%1").arg(kBoxes[i].controlId));
        check->setGeometry(kBoxes[i].rect);
        const auto which = static_cast<ScheduleBox>(i);
        connect(check, &QCheckBox::clicked, this, [this, which] { onBoxClicked(which); });
        m_boxes[i] = check;
    }

    m_grid->setObjectName(QStringLiteral("Grid3247"));
    m_grid->move(kGridOrigin);
    connect(m_grid, &ScheduleGridCtrl::blockReleased, this, &CRemoteRecordScheduleDlg::onBlockReleased);

    for (std::size_t i = 0; i < m_legend.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Legend%1").arg(kFirstLegendId + static_cast<int>(i)));
        label->setAlignment(Qt::AlignCenter);
        // Auto-filled so that the Window colour showLegend puts in the palette paints the label's
        // background; each label stays hidden until a legend row uses it.
        label->setAutoFillBackground(true);
        label->hide();
        m_legend[i] = label;
    }
}

SchedulePageLogic& CRemoteRecordScheduleDlg::schedule()
{
    return logicAs<SchedulePageLogic>();
}

QCheckBox* CRemoteRecordScheduleDlg::box(ScheduleBox which) const
{
    return m_boxes[static_cast<std::size_t>(which)];
}

QLabel* CRemoteRecordScheduleDlg::legendLabel(int controlId) const
{
    const int i = controlId - kFirstLegendId;
    return i >= 0 && i < static_cast<int>(m_legend.size()) ? m_legend[static_cast<std::size_t>(i)] : nullptr;
}

void CRemoteRecordScheduleDlg::showValues()
{
    m_channelLabel->setText(skinText(scheduleCaption::kChannel));
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        m_boxes[i]->setText(skinText(kBoxes[i].caption));

    // The list's signals stay blocked while it is cleared, refilled and set to the logic's current
    // group.
    const QSignalBlocker blocker(m_groups);
    m_groups->clear();
    const std::u16string camera = env().skin.caption(pagetext::kCaptionCamera);
    for (int g = 0; g < schedule().groupCount(); ++g)
        m_groups->addItem(QString::fromStdU16String(schedule().groupCaption(g, camera)));
    m_groups->setCurrentIndex(schedule().group());

    showLegend();
    showBoxes();
    showGrid();
}

void CRemoteRecordScheduleDlg::showBoxes()
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const QSignalBlocker blocker(m_boxes[i]);
        m_boxes[i]->setChecked(schedule().brush().checked(static_cast<ScheduleBox>(i)));
    }
}

void CRemoteRecordScheduleDlg::showGrid()
{
    const std::uint32_t type = schedule().facts().recorderType;
    // Every cell of the kDays by kHours grid is coloured from its code in the logic and the
    // recorder type.
    for (int day = 0; day < ScheduleGridCtrl::kDays; ++day)
        for (int hour = 0; hour < ScheduleGridCtrl::kHours; ++hour)
            m_grid->setCellColour(day, hour,
                                  qColour(ScheduleColours::cellColour(
                                      type, schedule().cell(static_cast<std::size_t>(day), static_cast<std::size_t>(hour)))));
}

void CRemoteRecordScheduleDlg::showLegend()
{
    // Hiding all seven first leaves only the labels named by the type's two legend rows visible.
    for (QLabel* label : m_legend)
        label->hide();
    const std::uint32_t type = schedule().facts().recorderType;
    for (int row = 0; row < 2; ++row) {
        const std::vector<ScheduleLegendEntry> entries = ScheduleColours::legendRow(type, row);
        // Rows are right-aligned: three entries start at column 0 (x 282), and two start at column
        // 1 (x 399).
        std::size_t column = kLegendColumns.size() - entries.size();
        for (const ScheduleLegendEntry& entry : entries) {
            // A label belongs to a caption, not to a position: the caption's index in
            // kLegendCaptions picks it, so caption 297 always uses m_legend[3], control 4107.
            const auto at = std::find(kLegendCaptions.begin(), kLegendCaptions.end(), entry.caption);
            QLabel* label = m_legend[static_cast<std::size_t>(at - kLegendCaptions.begin())];
            QPalette palette = label->palette();
            // The background is the grid's colour for the entry's code, so the legend matches the
            // cells; the text colour comes with the entry.
            palette.setColor(QPalette::Window, qColour(ScheduleColours::cellColour(type, entry.code)));
            palette.setColor(QPalette::WindowText, qColour(entry.text));
            label->setPalette(palette);
            label->setText(skinText(entry.caption));
            label->setGeometry(kLegendColumns[column], kLegendTop[static_cast<std::size_t>(row)], kLegendWidth, 24);
            label->show();
            ++column;
        }
    }
}

void CRemoteRecordScheduleDlg::onBoxClicked(ScheduleBox which)
{
    // The page checks and unchecks the boxes itself; a brush is no change.
    schedule().brush().click(which);
    // Redraws all four boxes from the brush, replacing the state Qt's own click gave the clicked
    // box.
    showBoxes();
}

void CRemoteRecordScheduleDlg::onGroupChosen(int index)
{
    schedule().chooseGroup(index);
    // The guard is taken after chooseGroup and lasts through showGrid, so the grid redrawn for the
    // new group is shown while the logic is loading.
    SetupPageLogic::Loading loading(logic());
    showGrid();
}

void CRemoteRecordScheduleDlg::onBlockReleased(const ScheduleBlock& block)
{
    // Unlike a group change, painting a block runs with no loading guard.
    schedule().paint(block);
    showGrid();
}

} // namespace vordel::remotesetup
