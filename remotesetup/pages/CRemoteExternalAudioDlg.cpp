/*
 * Builds the external audio page: a microphone group (level and mute) and an audio group (channel
 * list, output level, output mute). The controls are created without a position, and placeRows
 * places them. showValues places the rows for the recorder type, shows or hides the output mute by
 * type, loads the microphone values and refills the channel list. The output controls always show
 * the channel currently selected. The level handlers skip while AudioPageLogic is loading. The
 * mute handlers use clicked, which setChecked does not emit. Output edits go to the logic keyed by
 * the current channel.
 */
#include "remotesetup/pages/CRemoteExternalAudioDlg.h"

#include "remotesetup/pages/PageControls.h"
#include "remotesetup/pages/PageGrid.h"
#include "remotesetup/pages/StepSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace vordel::remotesetup {
namespace {

constexpr int kSpinWidth = 80;
constexpr int kListWidth = 200;
// The mute boxes sit right of the spin boxes, after a 24-pixel gap.
constexpr int kMuteX = grid::kFieldX + kSpinWidth + 24;
constexpr int kMuteWidth = 120;
constexpr int kMicHeadingTop = 40;
constexpr int kMicRowTop = 76;
constexpr int kAudioHeadingTop = 126;
constexpr int kChannelRowTop = 162;
constexpr int kOutputRowTop = 202;
// Without the microphone rows the audio rows sit this much higher.
constexpr int kMicRowsHeight = 70;

constexpr std::uint16_t kMuteCaption = 392;
constexpr std::uint16_t kChannelCaption = 389;

} // namespace

CRemoteExternalAudioDlg::CRemoteExternalAudioDlg(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
    : SetupPageWidget(info, env, std::make_unique<AudioPageLogic>(env.session), parent)
{
    using namespace grid;
    // Placed by placeRows().
    auto makeLevel = [this](int id) {
        // An empty rectangle: the geometry is set later.
        return pagecontrols::placed<StepSpinBox>(this, QStringLiteral("Edit"), id, {}, AudioPageLogic::kLevelShownMin,
                                                 AudioPageLogic::kLevelShownMax, groupBox());
    };
    auto makeMute = [this](int id) {
        return pagecontrols::placed<QCheckBox>(this, QStringLiteral("Check"), id, {}, skinText(kMuteCaption));
    };

    m_mic = makeLevel(3357);
    m_micMute = makeMute(3360);
    // m_micRows holds all four microphone widgets so placeRows can hide them together. Items 0 and
    // 1 are the heading and the label.
    m_micRows = {pagecontrols::label(this, 3351, {}, skinText(385)), pagecontrols::label(this, 3353, {}, skinText(386)), m_mic,
                 m_micMute};
    connect(m_mic, &QSpinBox::valueChanged, this, [this](int shown) {
        if (page().loading())
            return;
        page().setMicShown(shown);
        noteUserChange();
    });
    connect(m_micMute, &QCheckBox::clicked, this, [this](bool muted) {
        page().setMicMuted(muted);
        noteUserChange();
    });

    m_channels = pagecontrols::list(this, QStringLiteral("List"), 3363, {});
    connect(m_channels, &QComboBox::currentIndexChanged, this, &CRemoteExternalAudioDlg::onChannelChosen);
    m_output = makeLevel(3359);
    m_outputMute = makeMute(3362);
    // Items 0, 1 and 3 are the labels, which placeRows places by index. Items 2, 4 and 5 are
    // placed through their own members.
    m_audioRows = {pagecontrols::label(this, 3352, {}, skinText(387)), pagecontrols::label(this, 3354, {}, skinText(388)),
                   m_channels, pagecontrols::label(this, 3356, {}, skinText(391)), m_output, m_outputMute};
    connect(m_output, &QSpinBox::valueChanged, this, [this](int shown) {
        if (page().loading())
            return;
        page().setOutputShown(currentChannel(), shown);
        noteUserChange();
    });
    connect(m_outputMute, &QCheckBox::clicked, this, [this](bool muted) {
        page().setOutputMuted(currentChannel(), muted);
        noteUserChange();
    });
    placeRows(true);
}

std::size_t CRemoteExternalAudioDlg::currentChannel() const
{
    // No current item (-1, as when the list is empty) is read as channel 0.
    return static_cast<std::size_t>(std::max(m_channels->currentIndex(), 0));
}

void CRemoteExternalAudioDlg::placeRows(bool microphone)
{
    using namespace grid;
    m_micRows[0]->setGeometry(heading(kMicHeadingTop));
    m_micRows[1]->setGeometry(label(kMicRowTop));
    m_mic->setGeometry(field(kMicRowTop, kSpinWidth));
    m_micMute->setGeometry(kMuteX, kMicRowTop, kMuteWidth, kRowHeight);
    // The microphone rows are placed even when hidden, so they are already in position when a
    // later showValues shows them.
    for (QWidget* row : m_micRows)
        row->setVisible(microphone);

    // Without the microphone the audio rows move up 70 pixels: the heading from 126 to 56, the
    // channel row from 162 to 92 and the output row from 202 to 132.
    const int up = microphone ? 0 : kMicRowsHeight;
    m_audioRows[0]->setGeometry(heading(kAudioHeadingTop - up));
    m_audioRows[1]->setGeometry(label(kChannelRowTop - up));
    m_channels->setGeometry(field(kChannelRowTop - up, kListWidth));
    m_audioRows[3]->setGeometry(label(kOutputRowTop - up));
    m_output->setGeometry(field(kOutputRowTop - up, kSpinWidth));
    m_outputMute->setGeometry(kMuteX, kOutputRowTop - up, kMuteWidth, kRowHeight);
}

void CRemoteExternalAudioDlg::showValues()
{
    AudioPageLogic& logic = page();
    const std::uint32_t type = logic.facts().recorderType;
    placeRows(AudioPageLogic::showsMicrophone(type));
    // placeRows does not touch the output mute's visibility, so it is set here, by type, after
    // placing.
    m_outputMute->setVisible(AudioPageLogic::showsOutputMute(type));

    m_mic->setValue(logic.micShown());
    m_micMute->setChecked(logic.micMuted());
    // The list is rebuilt on every showValues, one item per logic channel, numbered from 1 after
    // the skin caption.
    m_channels->clear();
    for (std::size_t a = 0; a < logic.channels(); ++a)
        m_channels->addItem(QStringLiteral("%1 %2").arg(skinText(kChannelCaption)).arg(a + 1));
    const bool anyChannel = logic.channels() > 0;
    // With no channels the list and both output controls are disabled, and the list is left with
    // no current item.
    for (QWidget* control : {static_cast<QWidget*>(m_channels), static_cast<QWidget*>(m_output),
                             static_cast<QWidget*>(m_outputMute)})
        control->setEnabled(anyChannel);
    m_channels->setCurrentIndex(anyChannel ? 0 : -1);
    showChannel();
}

void CRemoteExternalAudioDlg::showChannel()
{
    const std::size_t channel = currentChannel();
    // setValue and setChecked here run under the Loading guard of onChannelChosen. The output
    // level handler returns on loading, and setChecked emits no clicked, so only showing a channel
    // records no edit.
    m_output->setValue(page().outputShown(channel));
    m_outputMute->setChecked(page().outputMuted(channel));
}

void CRemoteExternalAudioDlg::onChannelChosen()
{
    if (page().loading())
        return;
    // The guard lasts only through showChannel, so later operator edits to the output controls
    // count again.
    SetupPageLogic::Loading loading(page());
    showChannel();
}

} // namespace vordel::remotesetup
