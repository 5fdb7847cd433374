/*
 * Builds the record configuration page on RecordConfigPageLogic: an overwrite check box and, per
 * group of four cameras, a quality list and a frame-rate list, each under its caption label on
 * rows 50 pixels apart. showValues fills the group and rate lists from the logic and shows the
 * first group. showGroup puts that group's quality and rate into the lists. The edit handlers
 * return while the logic is loading, so onGroupChosen's guarded redraw of the two lists is neither
 * written back nor counted as a user change.
 */
#include "remotesetup/pages/CRemoteRecordSetupDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageGrid.h"
#include "remotesetup/pages/PageText.h"

#include <QCheckBox>
#include <QComboBox>

namespace vordel::remotesetup {
namespace {

constexpr int kListWidth = 200;
constexpr int kOverwriteTop = 60;
constexpr int kGroupTop = kOverwriteTop + 50;
constexpr int kQualityTop = kGroupTop + 50;
constexpr int kRateTop = kQualityTop + 50;

constexpr std::uint16_t kQualityCaptions[RecordConfigPageLogic::kQualities] = {278, 279, 280};

QComboBox* makeList(QWidget* page, int id, int top)
{
    return pagecontrols::list(page, QStringLiteral("List"), id, grid::field(top, kListWidth));
}

} // namespace

CRemoteRecordSetupDlg::CRemoteRecordSetupDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<RecordConfigPageLogic>(env.session), parent)
{
    using namespace grid;
    pagecontrols::label(this, 3211, label(kOverwriteTop), skinText(273));
    m_overwrite = pagecontrols::checkBox(this, QStringLiteral("Check"), 3219, field(kOverwriteTop, kListWidth));
    connect(m_overwrite, &QCheckBox::clicked, this, &CRemoteRecordSetupDlg::onOverwriteClicked);

    pagecontrols::label(this, 3213, label(kGroupTop), skinText(42));
    m_groups = makeList(this, 3221, kGroupTop);
    connect(m_groups, &QComboBox::currentIndexChanged, this, &CRemoteRecordSetupDlg::onGroupChosen);

    pagecontrols::label(this, 3212, label(kQualityTop), skinText(274));
    m_quality = makeList(this, 3220, kQualityTop);
    // Quality captions do not depend on the recorder, so this list is filled once here; the rate
    // list is refilled in showValues.
    for (std::uint16_t caption : kQualityCaptions)
        m_quality->addItem(skinText(caption));
    connect(m_quality, &QComboBox::currentIndexChanged, this, &CRemoteRecordSetupDlg::onQualityChosen);

    pagecontrols::label(this, 3214, label(kRateTop), skinText(275));
    m_rate = makeList(this, 3222, kRateTop);
    connect(m_rate, &QComboBox::currentIndexChanged, this, &CRemoteRecordSetupDlg::onRateChosen);
}

std::size_t CRemoteRecordSetupDlg::currentGroup() const
{
    // A list with no entry chosen reports -1, which is read as group 0.
    return static_cast<std::size_t>(std::max(m_groups->currentIndex(), 0));
}

void CRemoteRecordSetupDlg::showValues()
{
    RecordConfigPageLogic& logic = page();
    m_groups->clear();
    for (std::size_t g = 0; g < logic.groups(); ++g)
        m_groups->addItem(QString::fromStdU16String(pagetext::cameraGroup(
            env().skin.caption(pagetext::kCaptionCamera), static_cast<int>(4 * g + 1), static_cast<int>(4 * g + 4))));
    m_rate->clear();
    for (std::uint8_t rate : logic.rates())
        m_rate->addItem(QString::asprintf("%2d FPS", rate));
    const bool anyGroup = logic.groups() > 0;
    for (QComboBox* list : {m_groups, m_quality, m_rate})
        list->setEnabled(anyGroup);

    showOverwrite();
    // showGroup is also called directly, so the first group is shown even if setting the index
    // emits no change.
    m_groups->setCurrentIndex(anyGroup ? 0 : -1);
    showGroup();
}

void CRemoteRecordSetupDlg::showGroup()
{
    const std::size_t group = currentGroup();
    const auto quality = page().qualityIndex(group);
    const auto unlisted = page().unlistedQuality(group);
    // A code the list does not have shows as itself, with no entry chosen.
    m_quality->setPlaceholderText(unlisted ? QStringLiteral("CODE %1").arg(*unlisted) : QString());
    // With no listed quality the index is -1, so the list shows the placeholder text.
    m_quality->setCurrentIndex(quality.value_or(-1));
    m_rate->setCurrentIndex(page().groups() > 0 ? page().rateIndex(group) : -1);
}

void CRemoteRecordSetupDlg::showOverwrite()
{
    const bool on = page().overwrite();
    m_overwrite->setChecked(on);
    m_overwrite->setText(QString::fromStdU16String(pagetext::onOff(env().skin, on)));
}

void CRemoteRecordSetupDlg::onOverwriteClicked(bool checked)
{
    page().setOverwrite(checked);
    showOverwrite();
    noteUserChange();
}

void CRemoteRecordSetupDlg::onGroupChosen()
{
    if (page().loading())
        return;
    // Under the guard, the index changes that showGroup makes in the quality and rate lists reach
    // their handlers, which return without writing.
    SetupPageLogic::Loading loading(page());
    showGroup();
}

void CRemoteRecordSetupDlg::onQualityChosen(int index)
{
    // Index -1 comes from a cleared list or from no entry being chosen, and it is not a value to
    // write.
    if (page().loading() || index < 0)
        return;
    page().setQualityIndex(currentGroup(), index);
    // A listed quality is now chosen, so the placeholder for the unlisted code is dropped.
    m_quality->setPlaceholderText(QString());
    noteUserChange();
}

void CRemoteRecordSetupDlg::onRateChosen(int index)
{
    if (page().loading() || index < 0)
        return;
    page().setRateIndex(currentGroup(), index);
    noteUserChange();
}

} // namespace vordel::remotesetup
